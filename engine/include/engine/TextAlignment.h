#pragma once
// How text sits inside the box of a text label.

namespace engine {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

}  // namespace engine
