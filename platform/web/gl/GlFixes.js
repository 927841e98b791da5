/*
 * The OpenGL 1.x the programs call, where emscripten's emulation of it over
 * WebGL 1 falls short. Each entry below replaces the emulation's function of
 * the same name (or adds one it lacks); the rest of the emulation is used as
 * it is. Linked into every wasm program with --js-library.
 *
 *   glNormal3f         outside glBegin it sets the current normal, which
 *                      draws without a normal array use; the emulation
 *                      wrote into its vertex buffer there and aborted
 *   glBindTexture,     OpenGL's default texture (name 0), which WebGL lacks:
 *   glDeleteTextures   binding 0 binds a texture of the context's own
 *   glTexImage2D       the old internal formats 1 to 4 (component counts),
 *                      float pixels into such a format stored as 8-bit
 *                      values, as OpenGL converts them, and the
 *                      GL_ATI_texture_float formats as OES_texture_float's
 *                      float textures
 *   glReadPixels       GL_RGB: WebGL reads RGBA only; the rows are repacked
 *   glPixelStorei,     the desktop-only pixel-store settings (row length,
 *   glPush/PopClientAttrib  skips, byte order) at their defaults, and their stack
 *   glViewport, glDepthRange  the same, with the state the raster position
 *                      reads kept, since asking WebGL for it waits for the GPU
 *   glRasterPos*       the raster position, which WebGL has no notion of;
 *                      glBitmap draws there (Bitmaps.js: textured quads
 *                      from cached glyph images, one draw for a string)
 *   glReadBuffer,      GL_BACK, the only buffer WebGL draws into or reads;
 *   glDrawBuffer       the emulation stopped the program at either call
 *   glGetTexImage,     not offered (WebGL cannot read textures back): an
 *   glGetTexLevelParameteriv  OpenGL error instead of an abort
 *   glVertexAttribPointer  generic attributes from client memory, which WebGL
 *                      refuses: they go into a buffer at each draw
 *   glDrawElements,    the vertex range of a draw taken from its indices,
 *   glDrawArrays       where the emulation copied as many vertices as there
 *                      are indices (24,576 for Stampfield's 4,225), reading
 *                      past the arrays; and the two additions above
 *   gl*FramebufferEXT, GL_EXT_framebuffer_object, which the emulation names
 *   gl*RenderbufferEXT among its extensions but leaves out: WebGL's own
 *                      framebuffer objects, which are that extension's
 *   (the emulation's own draws)  no attribute call for a location -1
 *                      (an attribute its shader does not use), which WebGL
 *                      warns of at every draw
 *   glGenQueries,      OpenGL 1.5's query objects for GL_ARB_timer_query's
 *   glBeginQuery, ...  GL_TIME_ELAPSED, over EXT_disjoint_timer_query where
 *                      the browser offers it; without it, an OpenGL error,
 *                      outputs left as they were
 */

var LibraryVelkorGL = {
  // Through $GLEmulation, which brings in the rest of the emulation in its own order.
  $VelkorGL__deps: ['$GLEmulation'],
  $VelkorGL: {
    // What is kept of each context, on emscripten's record of it: the
    // state WebGL can only give back through a call that waits for the GPU
    // (getParameter), kept here instead as it is set.
    context: function() {
      var context = GL.currentContext;
      if (!context.velkor) {
        context.velkor = {
          defaultTexture2D: null,
          normal: [0, 0, 1],
          normalLocations: {},       // a user program's a_normal, by program name
          packAlignment: 4,
          clientAttribStack: [],
          raster: { valid: true, x: 0, y: 0, z: 0, colour: [1, 1, 1, 1] },
          bitmaps: null,             // glBitmap's draw, its state and its glyph images (Bitmaps.js)
          clientAttributes: {},      // generic attribute index -> its client array
          attributeBuffers: {},      // generic attribute index -> the buffer it is sent in
          viewport: [0, 0, 0, 0],
          depthRange: [0, 1],
          textureUnits: 0,
        };
      }
      return context.velkor;
    },
    readBack: null,                // reused RGBA buffer of glReadPixels
    savedPointers: null,           // the client arrays before the emulation repacked them
    preparedVertices: 0,

    componentCount: function(format) {
      switch (format) {
        case 0x1906: /* GL_ALPHA */ case 0x1909: /* GL_LUMINANCE */ return 1;
        case 0x190A: /* GL_LUMINANCE_ALPHA */ return 2;
        case 0x1907: /* GL_RGB */ return 3;
        case 0x1908: /* GL_RGBA */ return 4;
        default: return 0;
      }
    },

    // The base format a GL_ATI_texture_float format stands for: 32-bit and
    // 16-bit alike, both held as OES_texture_float's 32-bit floats (an
    // internal size is a request). 0 for the intensity ones, which WebGL
    // has no format for; null for any other format.
    floatFormatBase: function(internalFormat) {
      if (internalFormat < 0x8814 || internalFormat > 0x881F) return null;
      switch ((internalFormat - 0x8814) % 6) {
        case 0: return 0x1908; /* GL_RGBA_FLOAT32_ATI, GL_RGBA_FLOAT16_ATI */
        case 1: return 0x1907; /* GL_RGB_ */
        case 2: return 0x1906; /* GL_ALPHA_ */
        case 3: return 0;      /* GL_INTENSITY_ */
        case 4: return 0x1909; /* GL_LUMINANCE_ */
        default: return 0x190A; /* GL_LUMINANCE_ALPHA_ */
      }
    },

    // EXT_disjoint_timer_query, or null (a call then is GL_INVALID_OPERATION).
    timerQueries: function() {
      var ext = GLctx.disjointTimerQueryExt;
      if (!ext) GL.recordError(0x502 /* GL_INVALID_OPERATION */);
      return ext || null;
    },

    // A query object's state through read, emscripten's gl*QueryObject*EXT.
    // The result waits until it is there, as OpenGL's does; WebGL makes it
    // available only once the page has given the browser a turn, so the
    // program gives it turns (through Asyncify) until then. A lost context
    // ends the wait with GL_INVALID_OPERATION, as does a build that cannot
    // wait; params then stay as they were.
    queryObject: function(id, pname, params, read) {
      // Back from a wait: the result was read before the program went on.
      if (typeof Asyncify !== 'undefined' && Asyncify.state === Asyncify.State.Rewinding) {
        return Asyncify.handleSleep(function() {});
      }
      var ext = VelkorGL.timerQueries();
      if (!ext) return;
      var query = GL.queries[id];
      if (!query) {
        GL.recordError(0x502 /* GL_INVALID_OPERATION */);  // no query of that name
        return;
      }
      var available = function() { return ext['getQueryObjectEXT'](query, 0x8867 /* GL_QUERY_RESULT_AVAILABLE */); };
      if (pname != 0x8866 /* GL_QUERY_RESULT */ || available()) {
        read(id, pname, params);
        return;
      }
      if (typeof Asyncify === 'undefined') {
        GL.recordError(0x502);
        return;
      }
      return Asyncify.handleSleep(function(wakeUp) {
        var poll = function() {
          if (GLctx.isContextLost()) {
            GL.recordError(0x502);
            wakeUp();
          } else if (available()) {
            read(id, pname, params);
            wakeUp();
          } else {
            setTimeout(poll, 0);
          }
        };
        setTimeout(poll, 0);
      });
    },

    // The emulation declares what stands for the built-ins it replaces
    // (varying vec4 v_color; for gl_Color) above the source, and so above
    // the default precision that the source's desktop #version line gave way
    // to (ShaderSource.h): in a fragment shader those declarations would
    // have no precision. That precision statement moves to the first line,
    // ahead of them, and its own line keeps its line break, so the lines
    // still count as before.
    precisionFirst: function(source) {
      var found = /precision\s+(lowp|mediump|highp)\s+float\s*;/.exec(source);
      if (!found || found.index == 0) return source;
      var before = source.slice(0, found.index);
      var declarations = /^([ \t]*((attribute|uniform|varying)[ \t]+\w+[ \t]+\w+[ \t]*;)?[ \t]*\r?\n)*[ \t]*$/;
      if (!declarations.test(before)) return source;
      return found[0] + ' ' + before + source.slice(found.index + found[0].length);
    },

    alignUp: function(bytes, alignment) {
      return Math.ceil(bytes / alignment) * alignment;
    },

    // A float in [0, 1] as the 8-bit value OpenGL stores: scaled by 255 and
    // rounded to the nearest, ties to even.
    toUnsignedByte: function(value) {
      if (!(value > 0)) return 0;
      if (value >= 1) return 255;
      var scaled = value * 255;
      var rounded = Math.round(scaled);
      if (rounded - scaled === 0.5 && (rounded & 1)) rounded -= 1;
      return rounded;
    },

    // Client-side generic attribute arrays, vertices [0, count), sent in a
    // buffer each and pointed at there; the user's buffer binding is left
    // as it was.
    sendClientAttributes: function(count) {
      var state = VelkorGL.context();
      for (var key in state.clientAttributes) {
        var index = Number(key);
        if (!GLEmulation.enabledVertexAttribArrays[index]) continue;
        var attribute = state.clientAttributes[key];
        var elementBytes = attribute.size * GL.byteSizeByType[attribute.type - GL.byteSizeByTypeRoot];
        var stride = attribute.stride || elementBytes;
        var bytes = count > 0 ? stride * (count - 1) + elementBytes : 0;
        var buffer = state.attributeBuffers[key];
        if (!buffer) buffer = state.attributeBuffers[key] = GLctx.createBuffer();
        GLctx.bindBuffer(0x8892 /* GL_ARRAY_BUFFER */, buffer);
        GLctx.bufferData(0x8892, HEAPU8.subarray(attribute.pointer, attribute.pointer + bytes), 0x88E8 /* GL_DYNAMIC_DRAW */);
        GLctx.vertexAttribPointer(index, attribute.size, attribute.type, attribute.normalized, attribute.stride, 0);
      }
      GLctx.bindBuffer(0x8892, GL.buffers[GLctx.currentArrayBufferBinding] || null);
    },

    // Without a normal array every vertex has the current normal: the value
    // of the normal attribute of the program the draw will use.
    applyNormal: function() {
      if (GLImmediate.enabledClientAttributes[GLImmediate.NORMAL]) return;
      var state = VelkorGL.context();
      var location = GLImmediate.NORMAL;
      if (GL.currProgram) {
        location = state.normalLocations[GL.currProgram];
        if (location === undefined) {
          location = state.normalLocations[GL.currProgram] =
              GLctx.getAttribLocation(GL.programs[GL.currProgram], 'a_normal');
        }
        if (location < 0) return;
      }
      GLctx.vertexAttrib3f(location, state.normal[0], state.normal[1], state.normal[2]);
    },

    // The emulation's draws set the attributes of its fixed-function shader
    // by their locations, -1 for one the shader does not use (a_color under
    // GL_REPLACE, a_normal without lighting), which WebGL answers with a
    // warning each (Firefox prints them). Inside a draw of the emulation
    // (GLImmediate.flush) such a call does nothing; a program's own call
    // with -1 still gets WebGL's error, as OpenGL gives it.
    emulating: 0,
    skipInactiveAttributes: function() {
      if (!GLImmediate.velkorFlush) {
        GLImmediate.velkorFlush = GLImmediate.flush;
        GLImmediate.flush = function() {
          VelkorGL.emulating++;
          try {
            return GLImmediate.velkorFlush.apply(GLImmediate, arguments);
          } finally {
            VelkorGL.emulating--;
          }
        };
      }
      ['vertexAttribPointer', 'enableVertexAttribArray', 'disableVertexAttribArray', 'vertexAttrib4fv',
       'vertexAttrib4f', 'vertexAttrib3f'].forEach(function(name) {
        var call = GLctx[name];
        GLctx[name] = function(index) {
          if (VelkorGL.emulating && !(index >= 0)) return;
          return call.apply(GLctx, arguments);
        };
      });
    },

    // The emulation lays planar client arrays out again in one buffer of its
    // own and points each attribute at its copy, copying only when the
    // arrays were specified anew. A later draw from the same arrays that
    // needs more vertices than were copied copies again from the originals.
    prepareVertices: function(count) {
      var attributes = GLImmediate.clientAttributes;
      if (!GLImmediate.modifiedClientAttributes && count > VelkorGL.preparedVertices && VelkorGL.savedPointers) {
        VelkorGL.savedPointers.forEach(function(saved) { saved[0].pointer = saved[1]; });
        GLImmediate.modifiedClientAttributes = true;
      }
      if (GLImmediate.modifiedClientAttributes) {
        var saved = [];
        for (var i = 0; i < attributes.length; i++) {
          if (GLImmediate.enabledClientAttributes[i] && attributes[i]) saved.push([attributes[i], attributes[i].pointer]);
        }
        VelkorGL.savedPointers = saved;
        VelkorGL.preparedVertices = count;
      }
      GLImmediate.prepareClientAttributes(count, false);
    },
  },

  velkor_gl_context_made__deps: ['$VelkorGL', '$VelkorBitmaps'],
  velkor_gl_context_made: function() {
    var state = VelkorGL.context();
    // First, so that the bitmaps see every WebGL call that follows.
    VelkorBitmaps.contextMade(state, GLctx);
    // Every source the emulation has rewritten reaches WebGL through here.
    var shaderSource = GLctx.shaderSource;
    GLctx.shaderSource = function(shader, source) {
      shaderSource.call(GLctx, shader, VelkorGL.precisionFirst(source));
    };
    VelkorGL.skipInactiveAttributes();
    // Name 0 of GL_TEXTURE_2D: one texture, bound on every unit at the start.
    state.defaultTexture2D = GLctx.createTexture();
    state.textureUnits = GLctx.getParameter(0x8B4D /* GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS */);
    for (var unit = state.textureUnits - 1; unit >= 0; unit--) {
      GLctx.activeTexture(0x84C0 /* GL_TEXTURE0 */ + unit);
      GLctx.bindTexture(0x0DE1 /* GL_TEXTURE_2D */, state.defaultTexture2D);
    }
    state.packAlignment = GLctx.getParameter(0x0D05 /* GL_PACK_ALIGNMENT */);
    state.viewport = Array.from(GLctx.getParameter(0x0BA2 /* GL_VIEWPORT */));
    state.depthRange = Array.from(GLctx.getParameter(0x0B70 /* GL_DEPTH_RANGE */));
  },

  // The state the raster position reads, kept as it is set.
  glViewport__deps: ['$VelkorGL'],
  glViewport: function(x, y, width, height) {
    VelkorGL.context().viewport = [x, y, width, height];
    GLctx.viewport(x, y, width, height);
  },
  glDepthRange__deps: ['$VelkorGL'],
  glDepthRange: function(near, far) {
    var clamp = function(v) { return Math.min(Math.max(v, 0), 1); };
    VelkorGL.context().depthRange = [clamp(near), clamp(far)];
    GLctx.depthRange(near, far);
  },
  glDepthRangef__deps: ['glDepthRange'],
  glDepthRangef: function(near, far) { _glDepthRange(near, far); },

  glNormal3f__deps: ['$VelkorGL'],
  glNormal3f: function(x, y, z) {
    if (GLImmediate.mode >= 0) {
      GLImmediate.vertexData[GLImmediate.vertexCounter++] = x;
      GLImmediate.vertexData[GLImmediate.vertexCounter++] = y;
      GLImmediate.vertexData[GLImmediate.vertexCounter++] = z;
      GLImmediate.addRendererComponent(GLImmediate.NORMAL, 3, GLctx.FLOAT);
    }
    VelkorGL.context().normal = [x, y, z];
  },

  glNormal3fv__deps: ['glNormal3f'],
  glNormal3fv: function(p) {
    _glNormal3f(HEAPF32[p >> 2], HEAPF32[(p >> 2) + 1], HEAPF32[(p >> 2) + 2]);
  },

  glBindTexture__deps: ['$VelkorGL'],
  glBindTexture: function(target, texture) {
    if (texture == 0 && target == 0x0DE1 /* GL_TEXTURE_2D */ && VelkorGL.context().defaultTexture2D) {
      GLctx.bindTexture(target, VelkorGL.context().defaultTexture2D);
      return;
    }
    GLctx.bindTexture(target, GL.textures[texture]);
  },

  // A deleted texture that was bound leaves its units with name 0 bound,
  // which here is the default texture.
  glDeleteTextures__deps: ['$VelkorGL'],
  glDeleteTextures: function(n, textures) {
    var state = VelkorGL.context();
    var units = state.textureUnits;
    var active = GLctx.getParameter(0x84E0 /* GL_ACTIVE_TEXTURE */) || 0x84C0;
    for (var i = 0; i < n; i++) {
      var id = HEAP32[(textures >> 2) + i];
      var texture = GL.textures[id];
      if (!texture) continue;
      var boundOn = [];
      for (var unit = 0; unit < units; unit++) {
        GLctx.activeTexture(0x84C0 + unit);
        if (GLctx.getParameter(0x8069 /* GL_TEXTURE_BINDING_2D */) === texture) boundOn.push(unit);
      }
      GLctx.deleteTexture(texture);
      texture.name = 0;
      GL.textures[id] = null;
      boundOn.forEach(function(unit) {
        GLctx.activeTexture(0x84C0 + unit);
        GLctx.bindTexture(0x0DE1, state.defaultTexture2D);
      });
    }
    GLctx.activeTexture(active);
  },

  glTexImage2D__deps: ['$VelkorGL', '$emscriptenWebGLGetTexPixelData'],
  glTexImage2D: function(target, level, internalFormat, width, height, border, format, type, pixels) {
    // Internal formats 1 to 4 name the base format by its component count.
    var byCount = [0, 0x1909 /* GL_LUMINANCE */, 0x190A /* GL_LUMINANCE_ALPHA */, 0x1907 /* GL_RGB */, 0x1908 /* GL_RGBA */];
    if (internalFormat >= 1 && internalFormat <= 4) internalFormat = byCount[internalFormat];
    var floatBase = VelkorGL.floatFormatBase(internalFormat);
    if (floatBase !== null) {
      // A float texture is OES_texture_float's: the base format, given floats.
      if (!floatBase || !GLctx.getExtension('OES_texture_float')) {
        GL.recordError(0x500 /* GL_INVALID_ENUM */);
        return;
      }
      if (format != floatBase || type != 0x1406 /* GL_FLOAT */) {
        GL.recordError(0x502 /* GL_INVALID_OPERATION */);  // WebGL converts nothing into a float texture
        return;
      }
      GLctx.texImage2D(target, level, floatBase, width, height, border, format, type,
                       pixels ? emscriptenWebGLGetTexPixelData(type, format, width, height, pixels, floatBase) : null);
      return;
    }
    var components = VelkorGL.componentCount(format);
    if (type == 0x1406 /* GL_FLOAT */ && components && VelkorGL.componentCount(internalFormat)) {
      // An 8-bit format given floats: converted here, as OpenGL stores them.
      var data = null;
      if (pixels) {
        var rowFloats = width * components;
        var sourceRow = VelkorGL.alignUp(rowFloats * 4, GL.unpackAlignment) >> 2;
        data = new Uint8Array(rowFloats * height);
        for (var row = 0; row < height; row++) {
          var from = (pixels >> 2) + row * sourceRow;
          for (var k = 0; k < rowFloats; k++) data[row * rowFloats + k] = VelkorGL.toUnsignedByte(HEAPF32[from + k]);
        }
      }
      GLctx.pixelStorei(0x0CF5 /* GL_UNPACK_ALIGNMENT */, 1);
      GLctx.texImage2D(target, level, internalFormat, width, height, border, format, 0x1401 /* GL_UNSIGNED_BYTE */, data);
      GLctx.pixelStorei(0x0CF5, GL.unpackAlignment);
      return;
    }
    GLctx.texImage2D(target, level, internalFormat, width, height, border, format, type,
                     pixels ? emscriptenWebGLGetTexPixelData(type, format, width, height, pixels, internalFormat) : null);
  },

  glReadPixels__deps: ['$VelkorGL', '$emscriptenWebGLGetTexPixelData'],
  glReadPixels: function(x, y, width, height, format, type, pixels) {
    if (format == 0x1907 /* GL_RGB */ && type == 0x1401 /* GL_UNSIGNED_BYTE */ && width > 0 && height > 0) {
      var size = width * height * 4;
      if (!VelkorGL.readBack || VelkorGL.readBack.length < size) VelkorGL.readBack = new Uint8Array(size);
      var rgba = VelkorGL.readBack.subarray(0, size);
      // Read tightly packed, whatever the pack alignment: the rows are laid
      // out at that alignment below.
      GLctx.pixelStorei(0x0D05 /* GL_PACK_ALIGNMENT */, 1);
      GLctx.readPixels(x, y, width, height, 0x1908 /* GL_RGBA */, type, rgba);
      GLctx.pixelStorei(0x0D05, VelkorGL.context().packAlignment);
      var stride = VelkorGL.alignUp(width * 3, VelkorGL.context().packAlignment);
      for (var row = 0; row < height; row++) {
        var to = pixels + row * stride;
        var from = row * width * 4;
        for (var column = 0; column < width; column++, to += 3, from += 4) {
          HEAPU8[to] = rgba[from];
          HEAPU8[to + 1] = rgba[from + 1];
          HEAPU8[to + 2] = rgba[from + 2];
        }
      }
      return;
    }
    var pixelData = emscriptenWebGLGetTexPixelData(type, format, width, height, pixels, format);
    if (!pixelData) {
      GL.recordError(0x500 /* GL_INVALID_ENUM */);
      return;
    }
    GLctx.readPixels(x, y, width, height, format, type, pixelData);
  },

  glPixelStorei__deps: ['$VelkorGL'],
  glPixelStorei: function(pname, param) {
    switch (pname) {
      case 0x0CF5: /* GL_UNPACK_ALIGNMENT */
        GL.unpackAlignment = param;
        break;
      case 0x0D05: /* GL_PACK_ALIGNMENT */
        VelkorGL.context().packAlignment = param;
        break;
      case 0x0CF0: case 0x0CF1: case 0x0CF2: case 0x0CF3: case 0x0CF4:  /* GL_UNPACK_SWAP_BYTES ... SKIP_PIXELS */
      case 0x0D00: case 0x0D01: case 0x0D02: case 0x0D03: case 0x0D04:  /* GL_PACK_SWAP_BYTES ... SKIP_PIXELS */
        // WebGL 1 knows only their defaults; anything else cannot be honoured.
        if (param != 0) GL.recordError(0x501 /* GL_INVALID_VALUE */);
        return;
    }
    GLctx.pixelStorei(pname, param);
  },

  glPushClientAttrib__deps: ['$VelkorGL'],
  glPushClientAttrib: function(mask) {
    var state = VelkorGL.context();
    state.clientAttribStack.push({ mask: mask, pack: state.packAlignment, unpack: GL.unpackAlignment });
  },

  glPopClientAttrib__deps: ['$VelkorGL'],
  glPopClientAttrib: function() {
    var state = VelkorGL.context();
    var saved = state.clientAttribStack.pop();
    if (!saved) {
      GL.recordError(0x504 /* GL_STACK_UNDERFLOW */);
      return;
    }
    if (saved.mask & 0x1 /* GL_CLIENT_PIXEL_STORE_BIT */) {
      state.packAlignment = saved.pack;
      GL.unpackAlignment = saved.unpack;
      GLctx.pixelStorei(0x0D05, saved.pack);
      GLctx.pixelStorei(0x0CF5, saved.unpack);
    }
  },

  // The raster position: the point through the modelview and projection
  // matrices and the viewport, as a vertex goes; outside the clip volume it
  // is invalid and bitmaps draw nothing. The raster colour is the current
  // colour at that moment.
  glRasterPos4f__deps: ['$VelkorGL'],
  glRasterPos4f: function(x, y, z, w) {
    var m = GLImmediate.matrix[0];
    var p = GLImmediate.matrix[1];
    var eye = [0, 0, 0, 0];
    var clip = [0, 0, 0, 0];
    var point = [x, y, z, w];
    for (var r = 0; r < 4; r++) {
      eye[r] = m[r] * point[0] + m[4 + r] * point[1] + m[8 + r] * point[2] + m[12 + r] * point[3];
    }
    for (var r = 0; r < 4; r++) {
      clip[r] = p[r] * eye[0] + p[4 + r] * eye[1] + p[8 + r] * eye[2] + p[12 + r] * eye[3];
    }
    var state = VelkorGL.context();
    var raster = state.raster;
    raster.colour = Array.prototype.slice.call(GLImmediate.clientColor);
    var cw = clip[3];
    if (!(cw > 0) || Math.abs(clip[0]) > cw || Math.abs(clip[1]) > cw || Math.abs(clip[2]) > cw) {
      raster.valid = false;
      return;
    }
    var viewport = state.viewport;
    var range = state.depthRange;
    raster.valid = true;
    raster.x = viewport[0] + (clip[0] / cw + 1) * viewport[2] / 2;
    raster.y = viewport[1] + (clip[1] / cw + 1) * viewport[3] / 2;
    raster.z = range[0] + (clip[2] / cw + 1) * (range[1] - range[0]) / 2;
  },

  glRasterPos2f__deps: ['glRasterPos4f'],
  glRasterPos2f: function(x, y) { _glRasterPos4f(x, y, 0, 1); },
  glRasterPos2i__deps: ['glRasterPos4f'],
  glRasterPos2i: function(x, y) { _glRasterPos4f(x, y, 0, 1); },
  glRasterPos3f__deps: ['glRasterPos4f'],
  glRasterPos3f: function(x, y, z) { _glRasterPos4f(x, y, z, 1); },

  // A double-buffered context draws into and reads from its back buffer,
  // which is WebGL's drawing buffer; the front buffer is the page's.
  glReadBuffer: function(mode) {
    if (mode != 0x0405 /* GL_BACK */) GL.recordError(0x502 /* GL_INVALID_OPERATION */);
  },
  glDrawBuffer: function(mode) {
    if (mode != 0x0405 /* GL_BACK */) GL.recordError(0x502 /* GL_INVALID_OPERATION */);
  },

  // WebGL 1 cannot read a texture's image or its level's description back.
  // A call reports GL_INVALID_OPERATION and leaves its output as it was,
  // where the emulation stopped the program (or had no such function).
  glGetTexImage: function(target, level, format, type, pixels) {
    GL.recordError(0x502 /* GL_INVALID_OPERATION */);
  },
  glGetTexLevelParameteriv: function(target, level, pname, params) {
    GL.recordError(0x502 /* GL_INVALID_OPERATION */);
  },

  // GL_EXT_framebuffer_object is OpenGL ES 2.0's framebuffer objects under
  // other names: the same arguments, the same enumerant values.
  glGenFramebuffersEXT__deps: ['glGenFramebuffers'],
  glGenFramebuffersEXT: function(n, ids) { _glGenFramebuffers(n, ids); },
  glDeleteFramebuffersEXT__deps: ['glDeleteFramebuffers'],
  glDeleteFramebuffersEXT: function(n, ids) { _glDeleteFramebuffers(n, ids); },
  glBindFramebufferEXT__deps: ['glBindFramebuffer'],
  glBindFramebufferEXT: function(target, framebuffer) { _glBindFramebuffer(target, framebuffer); },
  glFramebufferTexture2DEXT__deps: ['glFramebufferTexture2D'],
  glFramebufferTexture2DEXT: function(target, attachment, textarget, texture, level) {
    _glFramebufferTexture2D(target, attachment, textarget, texture, level);
  },
  glFramebufferRenderbufferEXT__deps: ['glFramebufferRenderbuffer'],
  glFramebufferRenderbufferEXT: function(target, attachment, renderbuffertarget, renderbuffer) {
    _glFramebufferRenderbuffer(target, attachment, renderbuffertarget, renderbuffer);
  },
  glCheckFramebufferStatusEXT__deps: ['glCheckFramebufferStatus'],
  glCheckFramebufferStatusEXT: function(target) { return _glCheckFramebufferStatus(target); },
  glGenRenderbuffersEXT__deps: ['glGenRenderbuffers'],
  glGenRenderbuffersEXT: function(n, ids) { _glGenRenderbuffers(n, ids); },
  glDeleteRenderbuffersEXT__deps: ['glDeleteRenderbuffers'],
  glDeleteRenderbuffersEXT: function(n, ids) { _glDeleteRenderbuffers(n, ids); },
  glBindRenderbufferEXT__deps: ['glBindRenderbuffer'],
  glBindRenderbufferEXT: function(target, renderbuffer) { _glBindRenderbuffer(target, renderbuffer); },
  glRenderbufferStorageEXT__deps: ['glRenderbufferStorage'],
  glRenderbufferStorageEXT: function(target, internalformat, width, height) {
    _glRenderbufferStorage(target, internalformat, width, height);
  },

  glVertexAttribPointer__deps: ['$VelkorGL'],
  glVertexAttribPointer: function(index, size, type, normalized, stride, pointer) {
    var state = VelkorGL.context();
    if (!GLctx.currentArrayBufferBinding) {
      state.clientAttributes[index] = { size: size, type: type, normalized: !!normalized, stride: stride, pointer: pointer };
      return;
    }
    delete state.clientAttributes[index];
    GLctx.vertexAttribPointer(index, size, type, !!normalized, stride, pointer);
  },

  glDrawElements__deps: ['$VelkorGL'],
  glDrawElements: function(mode, count, type, indices) {
    var clientIndices = !GLctx.currentElementArrayBufferBinding;
    var first = 0;
    var end = 0;
    if (clientIndices && count > 0) {
      var heap = type == 0x1401 /* GL_UNSIGNED_BYTE */ ? HEAPU8 : type == 0x1403 /* GL_UNSIGNED_SHORT */ ? HEAPU16 : null;
      if (!heap) {
        GL.recordError(0x500 /* GL_INVALID_ENUM */);  // WebGL 1 has no other index type
        return;
      }
      var base = type == 0x1403 ? indices >> 1 : indices;
      first = 0xFFFF;
      for (var i = 0; i < count; i++) {
        var index = heap[base + i];
        if (index < first) first = index;
        if (index >= end) end = index + 1;
      }
    }
    VelkorGL.sendClientAttributes(end);
    VelkorGL.applyNormal();
    if (GLImmediate.totalEnabledClientAttributes == 0 && mode <= 6 && !clientIndices) {
      GLctx.drawElements(mode, count, type, indices);
      return;
    }
    if (count <= 0) return;
    VelkorGL.prepareVertices(end);
    GLImmediate.mode = mode;
    if (!GLctx.currentArrayBufferBinding) {
      GLImmediate.firstVertex = first;
      GLImmediate.lastVertex = end;
      GLImmediate.vertexData = HEAPF32.subarray(GLImmediate.vertexPointer >> 2,
                                                (GLImmediate.vertexPointer + end * GLImmediate.stride) >> 2);
    }
    GLImmediate.flush(count, 0, indices);
    GLImmediate.mode = -1;
  },

  glDrawArrays__deps: ['$VelkorGL'],
  glDrawArrays: function(mode, first, count) {
    VelkorGL.sendClientAttributes(first + count);
    VelkorGL.applyNormal();
    if (GLImmediate.totalEnabledClientAttributes == 0 && mode <= 6) {
      GLctx.drawArrays(mode, first, count);
      return;
    }
    if (count <= 0) return;
    VelkorGL.prepareVertices(first + count);
    GLImmediate.mode = mode;
    if (!GLctx.currentArrayBufferBinding) {
      GLImmediate.vertexData = HEAPF32.subarray(GLImmediate.vertexPointer >> 2,
                                                (GLImmediate.vertexPointer + (first + count) * GLImmediate.stride) >> 2);
      GLImmediate.firstVertex = first;
      GLImmediate.lastVertex = first + count;
    }
    GLImmediate.flush(null, first);
    GLImmediate.mode = -1;
  },

  // Query objects: WebGL 1 has only EXT_disjoint_timer_query's, which time
  // GL_TIME_ELAPSED (GL_ARB_timer_query's target; GLeeEnabled offers that
  // extension exactly when the browser offers this one). Any other target
  // is GL_INVALID_ENUM, as OpenGL has it for a target it lacks.
  glGenQueries__deps: ['$VelkorGL', 'glGenQueriesEXT'],
  glGenQueries: function(n, ids) {
    if (!VelkorGL.timerQueries()) return;
    _glGenQueriesEXT(n, ids);
  },
  glDeleteQueries__deps: ['$VelkorGL', 'glDeleteQueriesEXT'],
  glDeleteQueries: function(n, ids) {
    if (!VelkorGL.timerQueries()) return;
    _glDeleteQueriesEXT(n, ids);
  },
  glIsQuery__deps: ['glIsQueryEXT'],
  glIsQuery: function(id) {
    return GLctx.disjointTimerQueryExt ? _glIsQueryEXT(id) : 0;
  },
  glBeginQuery__deps: ['$VelkorGL', 'glBeginQueryEXT'],
  glBeginQuery: function(target, id) {
    if (!VelkorGL.timerQueries()) return;
    if (target != 0x88BF /* GL_TIME_ELAPSED */) {
      GL.recordError(0x500 /* GL_INVALID_ENUM */);
      return;
    }
    if (!GL.queries[id]) {
      GL.recordError(0x502 /* GL_INVALID_OPERATION */);  // no query of that name
      return;
    }
    _glBeginQueryEXT(target, id);
  },
  glEndQuery__deps: ['$VelkorGL', 'glEndQueryEXT'],
  glEndQuery: function(target) {
    if (!VelkorGL.timerQueries()) return;
    if (target != 0x88BF /* GL_TIME_ELAPSED */) {
      GL.recordError(0x500 /* GL_INVALID_ENUM */);
      return;
    }
    _glEndQueryEXT(target);
  },
  glQueryCounter__deps: ['$VelkorGL', 'glQueryCounterEXT'],
  glQueryCounter: function(id, target) {
    if (!VelkorGL.timerQueries()) return;
    _glQueryCounterEXT(id, target);
  },
  glGetQueryiv__deps: ['$VelkorGL', 'glGetQueryivEXT'],
  glGetQueryiv: function(target, pname, params) {
    if (!VelkorGL.timerQueries()) return;
    _glGetQueryivEXT(target, pname, params);
  },
  glGetQueryObjectiv__sig: 'viii',
  glGetQueryObjectiv__deps: ['$VelkorGL', 'glGetQueryObjectivEXT'],
  glGetQueryObjectiv: function(id, pname, params) {
    return VelkorGL.queryObject(id, pname, params, _glGetQueryObjectivEXT);
  },
  glGetQueryObjectuiv: 'glGetQueryObjectiv',
  glGetQueryObjecti64v__sig: 'viii',
  glGetQueryObjecti64v__deps: ['$VelkorGL', 'glGetQueryObjecti64vEXT'],
  glGetQueryObjecti64v: function(id, pname, params) {
    return VelkorGL.queryObject(id, pname, params, _glGetQueryObjecti64vEXT);
  },
  glGetQueryObjectui64v: 'glGetQueryObjecti64v',
};

mergeInto(LibraryManager.library, LibraryVelkorGL);
