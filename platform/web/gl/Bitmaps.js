/*
 * glBitmap in a browser, which WebGL has no notion of: each bitmap is a
 * textured quad over its pixels, its image kept in a texture of glyph
 * images (a glyph is sent once and drawn again from there), and the quads
 * of consecutive bitmaps are drawn together, one draw for a string, in the
 * raster colour, by a program of our own whose fragments keep the set bits
 * and discard the rest. Linked with GlFixes.js (its raster position and
 * per-context record) into every wasm program with --js-library.
 *
 * What a bitmap draws is what OpenGL draws (the pixels of the set bits, the
 * lower-left one at the raster position less the origin, rounded down),
 * through the scissor test and the colour mask; the other fragment tests do
 * not hold (the depth and stencil tests, blending, culling), as with the
 * scissored clears this replaces, which text over the frame never needs.
 *
 * The quads wait until the next call that could see or change what they
 * draw: every WebGL call of the context but the pixel store and the state
 * queries draws them first, and so does the end of the script's turn (a
 * microtask), before the browser shows the frame. Every WebGL call is seen
 * because the context's methods are wrapped once, when it is made; the same
 * wrappers keep the few pieces of state the draw changes (the program, the
 * array buffer, the texture on the active unit, the caps, the viewport, the
 * one vertex attribute), so that it puts them back exactly, without asking
 * WebGL (a getParameter waits for the GPU).
 */

var LibraryVelkorBitmaps = {
  $VelkorBitmaps__deps: ['$VelkorGL'],
  $VelkorBitmaps: {
    atlasSize: 256,       // texels on a side of the glyph images' texture
    largest: 64,          // a bitmap wider or taller has a texture of its own for the one draw
    caps: [0x0B71 /* GL_DEPTH_TEST */, 0x0B90 /* GL_STENCIL_TEST */, 0x0BE2 /* GL_BLEND */,
           0x0B44 /* GL_CULL_FACE */, 0x809E /* GL_SAMPLE_ALPHA_TO_COVERAGE */, 0x80A0 /* GL_SAMPLE_COVERAGE */],

    // Wraps the context's methods (see above) and notes the state the draw
    // changes as it is now; made current, before anything is drawn.
    contextMade: function(state, gl) {
      var raw = {};
      var shadow = {
        program: gl.getParameter(0x8B8D /* GL_CURRENT_PROGRAM */),
        arrayBuffer: gl.getParameter(0x8894 /* GL_ARRAY_BUFFER_BINDING */),
        unit: gl.getParameter(0x84E0 /* GL_ACTIVE_TEXTURE */),
        textures: {},
        caps: {},
        viewport: Array.from(gl.getParameter(0x0BA2 /* GL_VIEWPORT */)),
        framebuffer: gl.getParameter(0x8CA6 /* GL_FRAMEBUFFER_BINDING */),
        attribute: null,  // the draw's vertex attribute: { enabled, pointer: [buffer, size, type, normalized, stride, offset] }
      };
      var units = gl.getParameter(0x8B4D /* GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS */);
      for (var unit = 0; unit < units; unit++) {
        gl.activeTexture(0x84C0 + unit);
        shadow.textures[0x84C0 + unit] = gl.getParameter(0x8069 /* GL_TEXTURE_BINDING_2D */);
      }
      gl.activeTexture(shadow.unit);
      VelkorBitmaps.caps.forEach(function(cap) { shadow.caps[cap] = gl.isEnabled(cap); });
      var index = gl.getParameter(0x8869 /* GL_MAX_VERTEX_ATTRIBS */) - 1;
      shadow.attribute = {
        enabled: !!gl.getVertexAttrib(index, 0x8622 /* GL_VERTEX_ATTRIB_ARRAY_ENABLED */),
        pointer: [gl.getVertexAttrib(index, 0x889F /* GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING */),
                  gl.getVertexAttrib(index, 0x8623 /* SIZE */), gl.getVertexAttrib(index, 0x8625 /* TYPE */),
                  gl.getVertexAttrib(index, 0x886A /* NORMALIZED */), gl.getVertexAttrib(index, 0x8624 /* STRIDE */),
                  gl.getVertexAttribOffset(index, 0x8645 /* GL_VERTEX_ATTRIB_ARRAY_POINTER */)],
      };
      var bitmaps = {
        gl: gl, raw: raw, shadow: shadow, attributeIndex: index,
        maxViewport: Array.from(gl.getParameter(0x0D3A /* GL_MAX_VIEWPORT_DIMS */)),
        target: [0, 0],                // the viewport of the waiting quads' draw
        program: null, colourLocation: null, samplerLocation: null, samplerUnit: -1, buffer: null,
        atlas: null, glyphs: new Map(), shelfX: 0, shelfY: 0, shelfHeight: 0,
        uploads: [],                   // glyph images waiting to go into the texture, at the next draw
        vertices: new Float32Array(6 * 4 * 64), count: 0,
        texture: null, textureSize: [0, 0], colour: null, scheduled: false,
      };
      state.bitmaps = bitmaps;

      // What each wrapped call notes before it runs.
      var notes = {
        useProgram: function(program) { shadow.program = program; },
        bindBuffer: function(target, buffer) { if (target == 0x8892 /* GL_ARRAY_BUFFER */) shadow.arrayBuffer = buffer; },
        activeTexture: function(unit) { shadow.unit = unit; },
        bindTexture: function(target, texture) { if (target == 0x0DE1 /* GL_TEXTURE_2D */) shadow.textures[shadow.unit] = texture; },
        enable: function(cap) { if (cap in shadow.caps) shadow.caps[cap] = true; },
        disable: function(cap) { if (cap in shadow.caps) shadow.caps[cap] = false; },
        viewport: function(x, y, width, height) { shadow.viewport = [x, y, width, height]; },
        bindFramebuffer: function(target, framebuffer) { shadow.framebuffer = framebuffer; },
        enableVertexAttribArray: function(i) { if (i == index) shadow.attribute.enabled = true; },
        disableVertexAttribArray: function(i) { if (i == index) shadow.attribute.enabled = false; },
        vertexAttribPointer: function(i, size, type, normalized, stride, offset) {
          if (i == index) shadow.attribute.pointer = [shadow.arrayBuffer, size, type, normalized, stride, offset];
        },
        // A deleted object is unbound wherever the context had it bound.
        deleteTexture: function(texture) {
          for (var unit in shadow.textures) if (shadow.textures[unit] === texture) shadow.textures[unit] = null;
        },
        deleteBuffer: function(buffer) {
          if (shadow.arrayBuffer === buffer) shadow.arrayBuffer = null;
          if (shadow.attribute.pointer[0] === buffer) shadow.attribute.pointer[0] = null;
        },
        deleteFramebuffer: function(framebuffer) { if (shadow.framebuffer === framebuffer) shadow.framebuffer = null; },
        deleteProgram: function(program) { if (shadow.program === program) shadow.deletedProgram = program; },
      };
      for (var name in gl) {
        if (typeof gl[name] !== 'function') continue;
        (function(name, original) {
          raw[name] = original;
          var note = notes[name];
          // The pixel store and the queries neither draw nor change what
          // a bitmap draws; GLUT's font sets the alignment around each glyph.
          var draws = !(name == 'pixelStorei' || /^(get|is)[A-Z]/.test(name));
          gl[name] = function() {
            if (draws && bitmaps.count) VelkorBitmaps.draw(bitmaps);
            if (note) note.apply(null, arguments);
            return original.apply(gl, arguments);
          };
        })(name, gl[name]);
      }
    },

    // The program, its buffer and the glyph images' texture, made with the
    // first bitmap.
    prepare: function(bitmaps) {
      if (bitmaps.program) return true;
      var gl = bitmaps.gl;
      var raw = bitmaps.raw;
      var compile = function(type, source) {
        var shader = raw.createShader.call(gl, type);
        raw.shaderSource.call(gl, shader, source);
        raw.compileShader.call(gl, shader);
        return shader;
      };
      var program = raw.createProgram.call(gl);
      raw.attachShader.call(gl, program, compile(0x8B31 /* GL_VERTEX_SHADER */,
        'attribute vec4 corner;\n' +
        'varying vec2 texel;\n' +
        'void main() { texel = corner.zw; gl_Position = vec4(corner.xy, 0.0, 1.0); }\n'));
      raw.attachShader.call(gl, program, compile(0x8B30 /* GL_FRAGMENT_SHADER */,
        '#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n#endif\n' +
        'uniform sampler2D bits;\n' +
        'uniform vec4 colour;\n' +
        'varying vec2 texel;\n' +
        'void main() { if (texture2D(bits, texel).a < 0.5) discard; gl_FragColor = colour; }\n'));
      raw.bindAttribLocation.call(gl, program, bitmaps.attributeIndex, 'corner');
      raw.linkProgram.call(gl, program);
      if (!raw.getProgramParameter.call(gl, program, 0x8B82 /* GL_LINK_STATUS */)) return false;
      bitmaps.program = program;
      bitmaps.colourLocation = raw.getUniformLocation.call(gl, program, 'colour');
      bitmaps.samplerLocation = raw.getUniformLocation.call(gl, program, 'bits');
      bitmaps.buffer = raw.createBuffer.call(gl);
      bitmaps.atlas = VelkorBitmaps.newTexture(bitmaps, VelkorBitmaps.atlasSize, VelkorBitmaps.atlasSize, null);
      return true;
    },

    // A texture of alpha texels, nearest, clamped, with `pixels` (or
    // undefined contents), bound on the active unit only while made.
    newTexture: function(bitmaps, width, height, pixels) {
      var gl = bitmaps.gl;
      var raw = bitmaps.raw;
      var texture = raw.createTexture.call(gl);
      raw.bindTexture.call(gl, 0x0DE1, texture);
      raw.pixelStorei.call(gl, 0x0CF5 /* GL_UNPACK_ALIGNMENT */, 1);
      raw.texImage2D.call(gl, 0x0DE1, 0, 0x1906 /* GL_ALPHA */, width, height, 0, 0x1906, 0x1401 /* GL_UNSIGNED_BYTE */, pixels);
      raw.pixelStorei.call(gl, 0x0CF5, GL.unpackAlignment);
      [[0x2801, 0x2600], [0x2800, 0x2600], [0x2802, 0x812F], [0x2803, 0x812F]].forEach(function(p) {
        raw.texParameteri.call(gl, 0x0DE1, p[0], p[1]);  // min and mag GL_NEAREST, both wraps GL_CLAMP_TO_EDGE
      });
      raw.bindTexture.call(gl, 0x0DE1, bitmaps.shadow.textures[bitmaps.shadow.unit] || null);
      return texture;
    },

    // The bitmap's bits as alpha texels, 255 where set, rows bottom first.
    texels: function(width, height, rowBytes, bitmap) {
      var texels = new Uint8Array(width * height);
      for (var row = 0; row < height; row++) {
        var bits = bitmap + row * rowBytes;
        for (var column = 0; column < width; column++) {
          if ((HEAPU8[bits + (column >> 3)] >> (7 - (column & 7))) & 1) texels[row * width + column] = 255;
        }
      }
      return texels;
    },

    // Where the glyph image of these bits stands in the texture: found by
    // its memory and checked against the bits it was made from (the memory
    // may hold other bits now), or given a place and queued to be sent.
    // Null when the texture has no room left even after starting afresh.
    glyph: function(bitmaps, width, height, rowBytes, bitmap) {
      var key = bitmap + ':' + width + 'x' + height + ':' + rowBytes;
      var bytes = height * rowBytes;
      var known = bitmaps.glyphs.get(key);
      if (known) {
        var same = true;
        for (var i = 0; i < bytes && same; i++) same = known.bytes[i] === HEAPU8[bitmap + i];
        if (same) return known;
      }
      var size = VelkorBitmaps.atlasSize;
      // Shelves of glyphs, a texel apart, bottom to top.
      if (bitmaps.shelfX + width > size) {
        bitmaps.shelfY += bitmaps.shelfHeight + 1;
        bitmaps.shelfX = 0;
        bitmaps.shelfHeight = 0;
      }
      if (bitmaps.shelfY + height > size) {
        // Full: what waits is drawn from the images it knows, then the
        // texture starts again empty.
        VelkorBitmaps.draw(bitmaps);
        bitmaps.glyphs.clear();
        bitmaps.shelfX = bitmaps.shelfY = bitmaps.shelfHeight = 0;
      }
      var glyph = { x: bitmaps.shelfX, y: bitmaps.shelfY, bytes: HEAPU8.slice(bitmap, bitmap + bytes) };
      bitmaps.shelfX += width + 1;
      bitmaps.shelfHeight = Math.max(bitmaps.shelfHeight, height);
      bitmaps.glyphs.set(key, glyph);
      bitmaps.uploads.push([glyph.x, glyph.y, width, height, VelkorBitmaps.texels(width, height, rowBytes, bitmap)]);
      return glyph;
    },

    // A quad over window pixels [left, left + width) x [bottom, bottom +
    // height) showing texels from (s, t) of a texture of that size, in the
    // colour; drawn with those before it unless the texture or the colour
    // differs. Clip coordinates are against a viewport over the whole
    // drawing buffer from the window's corner, so that no part of a bitmap
    // is clipped away that the window shows (and no browser warns of a
    // viewport beyond what it draws to); into a framebuffer object, whose
    // size only a query would tell, against the largest viewport.
    queue: function(bitmaps, left, bottom, width, height, texture, textureSize, s, t, colour) {
      var gl = bitmaps.gl;
      var target = bitmaps.shadow.framebuffer ? bitmaps.maxViewport
                                              : [gl.drawingBufferWidth, gl.drawingBufferHeight];
      if (bitmaps.count && (bitmaps.texture !== texture ||
                            bitmaps.colour.some(function(c, i) { return c !== colour[i]; }) ||
                            bitmaps.target[0] !== target[0] || bitmaps.target[1] !== target[1])) {
        VelkorBitmaps.draw(bitmaps);
      }
      bitmaps.target = target;
      bitmaps.texture = texture;
      bitmaps.textureSize = textureSize;
      bitmaps.colour = colour;
      var needed = (bitmaps.count + 1) * 24;
      if (needed > bitmaps.vertices.length) {
        var grown = new Float32Array(needed * 2);
        grown.set(bitmaps.vertices);
        bitmaps.vertices = grown;
      }
      var sx = 2 / target[0];
      var sy = 2 / target[1];
      var x0 = left * sx - 1, x1 = (left + width) * sx - 1;
      var y0 = bottom * sy - 1, y1 = (bottom + height) * sy - 1;
      var s0 = s / textureSize[0], s1 = (s + width) / textureSize[0];
      var t0 = t / textureSize[1], t1 = (t + height) / textureSize[1];
      bitmaps.vertices.set([x0, y0, s0, t0, x1, y0, s1, t0, x1, y1, s1, t1,
                            x0, y0, s0, t0, x1, y1, s1, t1, x0, y1, s0, t1], bitmaps.count * 24);
      bitmaps.count++;
      if (!bitmaps.scheduled) {
        // Before the browser takes the frame, whatever the program does next.
        bitmaps.scheduled = true;
        queueMicrotask(function() {
          bitmaps.scheduled = false;
          VelkorBitmaps.draw(bitmaps);
        });
      }
    },

    // The waiting quads, in one draw, and the state put back as it was.
    draw: function(bitmaps) {
      if (!bitmaps.count) return;
      var gl = bitmaps.gl;
      var raw = bitmaps.raw;
      var shadow = bitmaps.shadow;
      var count = bitmaps.count;
      bitmaps.count = 0;
      if (gl.isContextLost()) return;
      var bound = shadow.textures[shadow.unit] || null;
      VelkorBitmaps.caps.forEach(function(cap) { if (shadow.caps[cap]) raw.disable.call(gl, cap); });
      raw.useProgram.call(gl, bitmaps.program);
      raw.bindTexture.call(gl, 0x0DE1, bitmaps.atlas);
      if (bitmaps.uploads.length) {
        raw.pixelStorei.call(gl, 0x0CF5 /* GL_UNPACK_ALIGNMENT */, 1);
        bitmaps.uploads.forEach(function(u) {
          raw.texSubImage2D.call(gl, 0x0DE1, 0, u[0], u[1], u[2], u[3], 0x1906 /* GL_ALPHA */, 0x1401, u[4]);
        });
        raw.pixelStorei.call(gl, 0x0CF5, GL.unpackAlignment);
        bitmaps.uploads = [];
      }
      if (bitmaps.texture !== bitmaps.atlas) raw.bindTexture.call(gl, 0x0DE1, bitmaps.texture);
      var unit = shadow.unit - 0x84C0;
      if (bitmaps.samplerUnit !== unit) {
        raw.uniform1i.call(gl, bitmaps.samplerLocation, unit);
        bitmaps.samplerUnit = unit;
      }
      var c = bitmaps.colour;
      raw.uniform4f.call(gl, bitmaps.colourLocation, c[0], c[1], c[2], c[3]);
      raw.bindBuffer.call(gl, 0x8892 /* GL_ARRAY_BUFFER */, bitmaps.buffer);
      raw.bufferData.call(gl, 0x8892, bitmaps.vertices.subarray(0, count * 24), 0x88E0 /* GL_STREAM_DRAW */);
      var index = bitmaps.attributeIndex;
      raw.vertexAttribPointer.call(gl, index, 4, 0x1406 /* GL_FLOAT */, false, 0, 0);
      raw.enableVertexAttribArray.call(gl, index);
      raw.viewport.call(gl, 0, 0, bitmaps.target[0], bitmaps.target[1]);
      raw.drawArrays.call(gl, 0x0004 /* GL_TRIANGLES */, 0, count * 6);

      var v = shadow.viewport;
      raw.viewport.call(gl, v[0], v[1], v[2], v[3]);
      var attribute = shadow.attribute;
      var p = attribute.pointer;
      raw.bindBuffer.call(gl, 0x8892, p[0] || null);
      // An attribute never pointed anywhere is left without a buffer.
      if (p[0]) raw.vertexAttribPointer.call(gl, index, p[1], p[2], p[3], p[4], p[5]);
      if (!attribute.enabled) raw.disableVertexAttribArray.call(gl, index);
      raw.bindBuffer.call(gl, 0x8892, shadow.arrayBuffer || null);
      raw.bindTexture.call(gl, 0x0DE1, bound);
      // A program deleted while in use went with the switch to ours.
      var program = shadow.program && shadow.program !== shadow.deletedProgram ? shadow.program : null;
      raw.useProgram.call(gl, program);
      VelkorBitmaps.caps.forEach(function(cap) { if (shadow.caps[cap]) raw.enable.call(gl, cap); });
    },
  },

  // Rows bottom first, bits most significant first, each row starting on
  // the unpack alignment. The raster position moves on whether or not the
  // bitmap has bits; an invalid one draws and moves nothing.
  glBitmap__deps: ['$VelkorGL', '$VelkorBitmaps'],
  glBitmap: function(width, height, xorig, yorig, xmove, ymove, bitmap) {
    var state = VelkorGL.context();
    var raster = state.raster;
    if (!raster.valid) return;
    var bitmaps = state.bitmaps;
    if (bitmap && width > 0 && height > 0 && VelkorBitmaps.prepare(bitmaps)) {
      var left = Math.floor(raster.x - xorig);
      var bottom = Math.floor(raster.y - yorig);
      var rowBytes = VelkorGL.alignUp(Math.ceil(width / 8), GL.unpackAlignment);
      var largest = VelkorBitmaps.largest;
      if (width <= largest && height <= largest) {
        var glyph = VelkorBitmaps.glyph(bitmaps, width, height, rowBytes, bitmap);
        var size = VelkorBitmaps.atlasSize;
        VelkorBitmaps.queue(bitmaps, left, bottom, width, height, bitmaps.atlas, [size, size], glyph.x, glyph.y,
                            raster.colour);
      } else {
        // Its own texture for its one draw, drawn at once and let go.
        var texture = VelkorBitmaps.newTexture(bitmaps, width, height,
                                               VelkorBitmaps.texels(width, height, rowBytes, bitmap));
        VelkorBitmaps.queue(bitmaps, left, bottom, width, height, texture, [width, height], 0, 0, raster.colour);
        VelkorBitmaps.draw(bitmaps);
        bitmaps.raw.deleteTexture.call(bitmaps.gl, texture);
      }
    }
    raster.x += xmove;
    raster.y += ymove;
  },
};

mergeInto(LibraryManager.library, LibraryVelkorBitmaps);
