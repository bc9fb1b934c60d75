// The size is lent to the screen and the widgets only while the passes run: the
// next frame lays itself out for the window again as if nothing happened.
#include "desktop/gl_capture.h"

#include "desktop/gl_overlay.h"
#include "desktop/gl_renderer.h"
#include "desktop/gl_resources.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/screen.h"
#include "platform/widgets/widget_system.h"

namespace qv {

namespace {

// A colour and depth target, released with the scope.
class OffscreenTarget {
 public:
  // Leaves the new framebuffer bound, so whatever is drawn or read next goes to it until the
  // destructor runs. complete() has to be checked before drawing.
  OffscreenTarget(int width, int height) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(2, buffers_);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers_[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers_[1]);
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  // Rebinds the default framebuffer first, so later drawing reaches the window again, on the early
  // failure return too.
  ~OffscreenTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(2, buffers_);
    glDeleteFramebuffers(1, &fbo_);
  }
  // A copy would delete the same GL names twice.
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;
  [[nodiscard]] bool complete() const noexcept { return complete_; }

 private:
  GLuint fbo_ = 0;
  GLuint buffers_[2] = {0, 0};
  bool complete_ = false;
};

}  // namespace

Picture readPixels(int x, int y, int width, int height) {
  Picture p;
  p.width = width;
  p.height = height;
  p.pixels.resize(static_cast<std::size_t>(width) * height * 4);
  // The buffer has no gaps between rows; under an alignment of 8, an odd width would be padded and
  // written past its end.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, p.pixels.data());
  // Alpha is the fourth byte of each pixel, hence indices 3, 7, 11 and so on.
  for (std::size_t i = 3; i < p.pixels.size(); i += 4) p.pixels[i] = 255;
  return p;
}

Picture drawPictureApart(Engine& engine, GlRenderer& renderer, GlOverlay& overlay, GlFrame& frame, int width,
                         int height) {
  Picture p;
  OffscreenTarget target(width, height);
  if (!target.complete()) {
    logError("screenshot: no off-screen target of " + std::to_string(width) + " x " + std::to_string(height));
    return p;
  }
  Screen& screen = engine.get<Screen>();
  WidgetSystem& widgets = engine.get<WidgetSystem>();
  // The renderer and overlay were built with a reference to this same frame, so it is changed in
  // place and put back from this copy.
  const GlFrame shown = frame;
  const int screenWidth = screen.width(), screenHeight = screen.height();
  const Vec2 widgetSize = widgets.screenSize();
  frame.windowWidth = width;
  frame.windowHeight = height;
  // The box fills the target from its origin, with no bars.
  frame.box = Letterbox{0, 0, width, height};
  screen.setSize(width, height);
  widgets.setScreenSize(static_cast<float>(width), static_cast<float>(height));

  // A scissor rectangle left from the window's drawing would clip both the clear and the passes.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  renderer.render(engine);
  overlay.guiPass();

  // The off-screen framebuffer has no back buffer; its colour sits in attachment 0. The read must
  // come before `target` leaves scope and takes the pixels with it.
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  p = readPixels(0, 0, width, height);

  // Frame, screen and widgets each get their own saved size back, since the three were recorded
  // separately and need not agree.
  frame = shown;
  screen.setSize(screenWidth, screenHeight);
  widgets.setScreenSize(widgetSize.x, widgetSize.y);
  return p;
}

}  // namespace qv
