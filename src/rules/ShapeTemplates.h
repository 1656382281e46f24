#pragma once
// The shape templates as data: one ASCII picture per template, in the order dealing and the
// tutorial rely on.
#include <string>
#include <vector>

namespace qm {

/// Pictures read top row first: '#' a block, '*' a block carrying a star, '.' or ' ' nothing;
/// rows are separated by '/'. Offsets come out with (0, 0) at the bottom-left of the picture's
/// box, X to the right and Y upwards.
class ShapeTemplates {
public:
    struct Template {
        const char* picture;
        int color;  ///< colour number 1..9
    };
    struct Block {
        int x = 0, y = 0;
        bool star = false;
    };

    /// The normal templates. Entry 0 is a single block (the fallback, tutorial step 0); 3 and 4
    /// are the large shapes; 8 is an L of three that one clockwise turn fits into the corner
    /// hole of tutorial step 3; 16 three side by side; 18 two one above the other. The last
    /// seven are held back at low scores, the hardest last.
    static const std::vector<Template>& Normal();
    /// The quest reward shapes, quest q's at entry q − 1 (22 entries; 14 and 21 are large).
    static const std::vector<Template>& Quest();
    /// The blocks of a picture, in reading order (top row first, left to right). Width and
    /// height of the picture's box are returned through the pointers when given.
    static std::vector<Block> Parse(const std::string& picture, int* width = nullptr, int* height = nullptr);
};

}  // namespace qm
