// The Qt application object that drawing pictures needs (fonts, image
// formats), made on demand on the offscreen platform so the tool runs without
// a display. A no-op when one exists already (the window tests).
#pragma once

#include <memory>

class QGuiApplication;

namespace curvix::cli {

class PictureApp {
 public:
  PictureApp();
  ~PictureApp();

 private:
  std::unique_ptr<QGuiApplication> app_;
};

}  // namespace curvix::cli
