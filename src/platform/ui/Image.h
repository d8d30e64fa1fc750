#pragma once
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace engine {

// A rectangle filled with a colour, or a named sprite tinted by it. The
// renderer draws sprites procedurally ("lock", "star", "star_empty", "car0", ...).
class Image : public Component {
 public:
  std::string sprite;  // empty: a plain (rounded) panel
  Color color = Color::white();
  float cornerRadius = 12;  // canvas units, for plain panels
  // A picture a PictureCamera draws. Once it is drawn the image shows it in place of its
  // fill and sprite; until then the image looks as it would without.
  std::string picture;

  void describe(Json& out) const override {
    out["sprite"] = sprite;
    out["color"] = {color.r, color.g, color.b, color.a};
    if (!picture.empty()) out["picture"] = picture;
  }
};

}  // namespace engine
