/*
 * Wraps a framebuffer object so that drawing can land in a texture the caller owns. Create picks
 * the unsuffixed or the EXT entry points once and records the choice in ext_; Bind, Unbind and
 * Release follow it, so one object never mixes the two sets. Both names are 0 while nothing is
 * made, which is what Created tests.
 */
#include "demos/texturecopy/TextureTarget.h"

namespace {

bool CoreOffered()
{
    // GL_ARB_framebuffer_object uses the same unsuffixed function names as OpenGL 3.0, so either
    // one allows the same calls.
    return GLeeEnabled("GL_VERSION_3_0") || GLeeEnabled("GL_ARB_framebuffer_object");
}

bool ExtOffered()
{
    return GLeeEnabled("GL_EXT_framebuffer_object");
}

}  // namespace

bool TextureTarget::Offered()
{
    return CoreOffered() || ExtOffered();
}

const char* TextureTarget::Create(GLuint texture, int width, int height)
{
    // Frees what an earlier Create made, and must come before ext_ is set again, since Release
    // chooses its delete calls by the old value.
    Release();
    if (!Offered()) {
        return "no framebuffer objects here";
    }
    // The same calls under the extension's names where only it is offered.
    ext_ = !CoreOffered();
    GLenum status = 0;
    if (ext_) {
        glGenFramebuffersEXT(1, &framebuffer_);
        glGenRenderbuffersEXT(1, &depth_);
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depth_);
        glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT16, width, height);
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
        // Attachments go to whichever framebuffer is bound, so it is bound first; binding 0
        // afterwards returns drawing to the window, whether or not the check succeeds.
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer_);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depth_);
        status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    } else {
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Release();
        return "incomplete framebuffer";
    }
    return nullptr;
}

void TextureTarget::Bind() const
{
    // Only the binding changes; the viewport stays as the caller has set it.
    if (ext_) {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer_);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    }
}

void TextureTarget::Unbind() const
{
    if (ext_) {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

void TextureTarget::Release()
{
    // Zeroing each name makes a second call do nothing. The attached texture is not deleted, as it
    // belongs to the caller.
    if (framebuffer_ != 0) {
        if (ext_) {
            glDeleteFramebuffersEXT(1, &framebuffer_);
        } else {
            glDeleteFramebuffers(1, &framebuffer_);
        }
        framebuffer_ = 0;
    }
    if (depth_ != 0) {
        if (ext_) {
            glDeleteRenderbuffersEXT(1, &depth_);
        } else {
            glDeleteRenderbuffers(1, &depth_);
        }
        depth_ = 0;
    }
}
