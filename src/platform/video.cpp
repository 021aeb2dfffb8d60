// The one video state of the virtual PC.
#include "platform/video/video.h"

namespace vpc {

VideoState& Video() {
  static VideoState state;
  return state;
}

}  // namespace vpc
