#pragma once
// The score pop-up shown where lines clear: the points and, for big clears, a praise word.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

namespace eng {
class Animator;
class SpriteRenderer;
}  // namespace eng

namespace plat {
class TextRenderer;
}  // namespace plat

namespace qm {

class ScoreText;

/// One instance in the scene, referenced by Board::m_ScoreEffect; its object starts hidden.
/// The animator (optional) has the triggers "show" and "hide".
class AddScoreEffect : public eng::Component {
public:
    /// Praise word image (optional).
    eng::SpriteRenderer* m_Text = nullptr;
    /// The number readout (optional).
    ScoreText* m_Score = nullptr;
    /// Praise words: 0–2 two lines, 3–4 three lines, 5 four or more lines or a cleared board.
    /// Fewer than 6 entries: the missing words are not shown.
    std::vector<eng::SpriteRef> m_TextSprite;
    /// Animation controller with "show" and "hide" (optional).
    eng::Animator* m_Anim = nullptr;
    /// Where the praise words' pictures come from (optional): `m_Words[i]` rendered by the text
    /// service at `m_WordPixels` is m_TextSprite[i]'s picture. The service lets a line go while
    /// no one asks for it (a long game's score lines push it out), so the shown word is asked
    /// for again each frame it is up; without a service the sprites are drawn as they are.
    plat::TextRenderer* m_WordSource = nullptr;
    std::vector<std::string> m_Words;
    int m_WordPixels = 0;

    /// Shows `score`; type 2 → a word drawn from 0..2, 3 → from 3..4, 4 or more → 5, below 2 no
    /// word. Fires "show", then after 1 s "hide", and hides the object 0.5 s later.
    void Show(int score, int type);
    /// Renders every praise word into its sprite (the scene does it on the second frame, so the
    /// first big clear finds them ready).
    void RenderWords();
    /// Keeps the shown word's picture alive in the text service.
    void OnFrame() override;
    /// Index of the word last chosen by Show, −1 when none was shown.
    int LastWord() const { return m_LastWord; }

private:
    eng::Sequence coHide();
    void RenderWord(std::size_t i);
    int m_LastWord = -1;
};

}  // namespace qm
