// Buttons: what each name does, and that nothing under a popup can be pressed through it.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "control/ControlSession.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "platform/null/RecordingLinks.h"
#include "ui/UIButton.h"

using qm::ButtonName;
using qm::PopupName;
using qmtest::Game;
using Json = nlohmann::json;

namespace {

// A running game with a control session on top, through which tests press buttons by name using
// JSON commands. The session is declared after the game it works on, so it is destroyed first.
struct Session {
    Game g;
    // Borrowed from g.services, which owns it after the move in the constructor.
    plat::RecordingLinks* links;
    std::unique_ptr<qm::ControlSession> s;
    // With linksOpen false the recorder still notes each request but reports that the link could
    // not be opened.
    explicit Session(bool linksOpen = true, bool skipTutorial = false) : g(540, 960, false) {
        auto l = std::make_unique<plat::RecordingLinks>(linksOpen);
        links = l.get();
        g.services.SetLinks(std::move(l));
        // The links and the tutorial choice have to be in place before g.Start(), and the session
        // comes last because it is built on the started app.
        if (skipTutorial) g.SkipTutorial();
        g.Start();
        s = std::make_unique<qm::ControlSession>(*g.app, nullptr);
    }
    Json Do(const Json& r) { return s->Handle(r); }
    Json State() { return Do({{"cmd", "state"}}); }
    // False means the press was refused, as for a button that lies under a popup, so tests can
    // expect a failure without stopping.
    bool Click(const std::string& name) { return Do({{"cmd", "click"}, {"button", name}})["ok"].get<bool>(); }
    std::vector<std::string> ButtonNames() {
        std::vector<std::string> out;
        // Kept in a local variable because the loop runs over a part of it; looping over
        // State()["buttons"] directly could refer into a temporary that is already destroyed.
        Json state = State();
        for (const auto& b : state["buttons"]) out.push_back(b["name"]);
        return out;
    }
    bool Listed(const std::string& name) {
        for (const auto& n : ButtonNames())
            if (n == name) return true;
        return false;
    }
    // The names come in the order of opening, with the top popup last.
    std::vector<std::string> Popups() { return State()["popups"].get<std::vector<std::string>>(); }
    // Lets 0.4 s of game time pass after the call, so the popup has time to settle before a test
    // presses on it.
    void Show(PopupName p) {
        g.ui().ShowPopup(p);
        g.Seconds(0.4);
    }
};

// A plain button on the play canvas below the popups, counting its clicks.
struct Probe {
    eng::Button* button = nullptr;
    int clicks = 0;
    Probe(Game& g, eng::Vec2 at, eng::Vec2 size) {
        eng::GameObject* o = g.scene().CreateObject("Probe", &g.play().transform());
        o->transform().SetLocalPosition({at.x, at.y, 0});
        o->AddComponent<eng::UIRect>()->size = size;
        o->AddComponent<eng::Image>();
        button = o->AddComponent<eng::Button>();
        button->automationName = "ButtonProbe";
        // The listener captures this, so a Probe must stay where it was built and must not be
        // copied while its button can still be pressed.
        button->AddListener([this] { ++clicks; });
        // First among the canvas's children: drawn first, under every popup.
        auto& kids = const_cast<std::vector<eng::Transform*>&>(g.play().transform().Children());
        // The new object was added last. The rotation brings it to the front and keeps the order
        // of the rest: a, b, probe becomes probe, a, b.
        std::rotate(kids.begin(), kids.end() - 1, kids.end());
    }
};

TEST(ButtonsUnderPopups, APopupCoversAndCatchesEveryPressOnTheScreen) {
    Session t;
    Probe probe(t.g, {0, 0}, {400, 400});  // right under the middle of every panel
    t.g.Frames(1);
    ASSERT_TRUE(t.Listed("ButtonProbe"));
    ASSERT_TRUE(t.Click("ButtonProbe"));
    // Shows that the probe can be pressed with nothing open, so the refusals below are due to the
    // popup.
    ASSERT_EQ(probe.clicks, 1);

    for (PopupName p : {PopupName::PopupSetting, PopupName::PopupWaiting, PopupName::PopupQuit}) {
        SCOPED_TRACE(qm::PopupNameText(p));
        t.Show(p);
        EXPECT_FALSE(t.Listed("ButtonProbe"));
        EXPECT_FALSE(t.Click("ButtonProbe"));
        // A raw press at the probe's centre and at the screen's corners lands on the popup.
        eng::Vec2 centre = t.g.play().gameObject().GetComponent<eng::Canvas>()->CanvasToScreen({0, 0});
        t.g.Tap(centre);
        // The four points lie one pixel inside the corners of the 540 by 960 screen, far from the
        // popup's panel, so they check that the whole screen is covered.
        for (eng::Vec2 c : {eng::Vec2{1, 1}, eng::Vec2{539, 1}, eng::Vec2{1, 959}, eng::Vec2{539, 959}}) {
            // Some UI element has to be hit here; otherwise the press would pass on to whatever is
            // below the popup.
            EXPECT_TRUE(t.g.scene().UIAt(c));
            t.g.Tap(c);
        }
        // Still 1 after the named click, the press at the centre and the four at the corners.
        EXPECT_EQ(probe.clicks, 1);
        t.g.ui().HidePopup(p);
        t.g.Seconds(0.4);
        EXPECT_TRUE(t.Click("ButtonProbe"));
        EXPECT_EQ(probe.clicks, 2);
        // Set back so that each round starts at 1 and the step to 2 proves one new click.
        probe.clicks = 1;
    }
}

TEST(ButtonsUnderPopups, OnlyTheTopPopupsButtonsCanBePressed) {
    Session t;
    t.Show(PopupName::PopupSetting);
    EXPECT_TRUE(t.Listed("ButtonResume"));
    t.Show(PopupName::PopupQuit);
    // The lower popup is still open, as the last check shows, yet its buttons are neither listed
    // nor pressable while another lies on top.
    EXPECT_FALSE(t.Listed("ButtonResume"));
    EXPECT_FALSE(t.Click("ButtonResume"));
    EXPECT_TRUE(t.Listed("ButtonStay"));
    EXPECT_TRUE(t.Listed("ButtonQuit"));
    EXPECT_EQ(t.Popups(), (std::vector<std::string>{"PopupSetting", "PopupQuit"}));
}

// The board takes no pointer input while any popup is open: a drop that places on an open
// screen is refused with a popup up, and places again once the popup has closed.
TEST(ButtonsUnderPopups, TheBoardTakesNoDropWhileAPopupIsOpen) {
    // Find a drop that places, on a game like the one below (same seed, same start).
    Json found;
    {
        // The search uses up a tray shape and changes the board, so it gets a game of its own. The
        // block ends that game before the real one starts.
        Session probe(true, true);
        probe.g.Seconds(1);  // the tray's shapes glide in
        Json state = probe.State();
        ASSERT_TRUE(state.contains("tray") && state.contains("board")) << "the board is not built";
        // All three loops also test found, so the first drop that places ends the search. At most
        // 3 × 8 × 8 = 192 drops are tried.
        for (int slot = 0; slot < 3 && found.is_null(); ++slot)
            for (int col = 0; col < 8 && found.is_null(); ++col)
                for (int row = 0; row < 8 && found.is_null(); ++row) {
                    Json drop{{"cmd", "drop"}, {"slot", slot}, {"col", col}, {"row", row}};
                    Json r = probe.Do(drop);
                    // Two separate answers: "ok" says the command was carried out, "placed"
                    // whether the shape landed on the board.
                    if (r["ok"].get<bool>() && r["placed"].get<bool>()) found = drop;
                }
        ASSERT_FALSE(found.is_null()) << "no drop places on the first tray";
    }

    Session t(true, true);
    t.g.Seconds(1);
    for (PopupName p : {PopupName::PopupSetting, PopupName::PopupQuest, PopupName::PopupWaiting}) {
        SCOPED_TRACE(qm::PopupNameText(p));
        t.Show(p);
        Json r = t.Do(found);
        // The command itself succeeds under a popup; only the placing is refused.
        ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
        EXPECT_FALSE(r["placed"].get<bool>());
        // Closes the popup before the next one opens, so each is tried alone.
        t.g.CloseAll();
    }
    // The same drop now places, which shows that the popups caused the refusals and that the
    // refused drops left the shape in its slot.
    Json r = t.Do(found);
    EXPECT_TRUE(r["placed"].get<bool>()) << r.dump();
}

TEST(Buttons, EveryButtonIsNamedForTheAutomationInterface) {
    Session t;
    std::vector<eng::Button*> buttons = t.g.scene().Buttons();
    int named = 0;
    for (eng::Button* b : buttons) {
        auto* ub = b->gameObject().GetComponent<qm::UIButton>();
        // Buttons without a UIButton have no ButtonName to compare with and are skipped.
        if (!ub) continue;
        // Click() finds a button by this name, so a mismatch would leave it out of reach for the
        // tests and the control interface.
        EXPECT_EQ(b->automationName, qm::ButtonNameText(ub->m_ButtonName));
        ++named;
    }
    // Guards the loop above: if no UIButton were found, its checks would pass without having run.
    EXPECT_GT(named, 20);
}

TEST(Buttons, ResumeAndCloseCloseTheirPopups) {
    Session t;
    t.Show(PopupName::PopupSetting);
    EXPECT_TRUE(t.Click("ButtonResume"));
    // No extra game time runs in between, so the popup has to be off the list by the time the
    // click command returns.
    EXPECT_TRUE(t.Popups().empty());

    t.Show(PopupName::PopupQuest);
    EXPECT_TRUE(t.Click("ButtonClose"));
    EXPECT_TRUE(t.Popups().empty());

    t.Show(PopupName::PopupQuit);
    EXPECT_TRUE(t.Click("ButtonStay"));
    EXPECT_TRUE(t.Popups().empty());
}

TEST(Buttons, CloseOnlyClosesThePopupTwoLevelsUp) {
    Session t;
    t.Show(PopupName::PopupMessage);
    // A close button one level deeper than the rule wants: its grandparent is the panel.
    eng::GameObject* content = t.g.play().PopupContent(PopupName::PopupMessage);
    // Made a direct child of the content, so its parent is the content and its grandparent the
    // panel. The close action needs the popup itself at that place.
    eng::GameObject* o = t.g.scene().CreateObject("DeepClose", &content->transform());
    auto* ub = o->AddComponent<qm::UIButton>();
    ub->m_ButtonName = ButtonName::ButtonClose;
    // Called directly because this object has no rectangle or image to press on.
    ub->OnClick();
    t.g.Frames(1);
    EXPECT_EQ(t.Popups(), std::vector<std::string>{"PopupMessage"});
    // The popup's own close button sits at the right depth and works, so only the depth made the
    // difference above.
    EXPECT_TRUE(t.Click("ButtonClose"));
    EXPECT_TRUE(t.Popups().empty());
}

// What pressing a button does to the popups, from a given set of open ones.
TEST(Buttons, PopupActionsOfTheDispatch) {
    // The popups in before are opened in the listed order, and after is what must be open 0.4 s
    // after the press.
    struct Case {
        ButtonName button;
        std::vector<PopupName> before;
        std::vector<std::string> after;
        bool endsOrRestartsTheGame = false;  // needs a game of its own
    };
    // Some buttons depend on what is open: Resume closes the settings but leaves the result popup
    // alone. The three rating buttons each replace the rating popup by the result.
    const std::vector<Case> cases = {
        {ButtonName::ButtonQuest, {}, {"PopupQuest"}},
        {ButtonName::ButtonResume, {PopupName::PopupSetting}, {}},
        {ButtonName::ButtonResume, {PopupName::PopupResult}, {"PopupResult"}},
        {ButtonName::ButtonRetry, {PopupName::PopupResult}, {}, true},
        {ButtonName::ButtonRetry, {PopupName::PopupSetting}, {}, true},
        {ButtonName::ButtonRetrySetting, {PopupName::PopupSetting}, {}, true},
        {ButtonName::ButtonNoThanks, {PopupName::PopupPlayOn}, {}, true},
        {ButtonName::ButtonTryMagicBlock, {PopupName::PopupMagicBlock}, {}, true},
        {ButtonName::Button5Star, {PopupName::PopupRateUs}, {"PopupResult"}},
        {ButtonName::Button4Star, {PopupName::PopupRateUs}, {"PopupResult"}},
        {ButtonName::ButtonCloseRate, {PopupName::PopupRateUs}, {"PopupResult"}},
        {ButtonName::ButtonStart, {PopupName::PopupQuest}, {"PopupQuest"}},
        {ButtonName::ButtonMessage, {PopupName::PopupMessage}, {"PopupMessage"}},
    };
    // One game for the cases that leave the game alone, then one each for the others (one game
    // at a time: the controllers' slots belong to the scene that runs).
    auto run = [](Session& t, const Case& c) {
        SCOPED_TRACE(qm::ButtonNameText(c.button));
        // The shared game still has the popups of the case before, so they are closed first.
        t.g.CloseAll();
        for (PopupName p : c.before) t.Show(p);
        // The button hangs under no popup, so the outcome depends only on its name and on the
        // popups that are open.
        eng::GameObject* o = t.g.scene().CreateObject("Pressed");
        auto* ub = o->AddComponent<qm::UIButton>();
        ub->m_ButtonName = c.button;
        ub->OnClick();
        t.g.Seconds(0.4);
        EXPECT_EQ(t.Popups(), c.after);
    };
    {
        // The block ends the shared game before the first game of the second loop is built.
        Session shared;
        for (const Case& c : cases)
            if (!c.endsOrRestartsTheGame) run(shared, c);
    }
    for (const Case& c : cases)
        if (c.endsOrRestartsTheGame) {
            Session own;
            run(own, c);
        }
}

TEST(Buttons, RatingStoresTheFlagAndOpensTheStorePageForFiveStarsOnly) {
    const std::string store = "market://details?id=com.fernglow.quillmere";
    EXPECT_EQ(qm::UIButton::StoreLink(), store);
    struct Case {
        std::string button;
        bool opensStore;
        bool setsFlag;
    };
    // Four stars store the flag without opening the store page, and closing the popup does
    // neither.
    for (const Case& c : {Case{"Button5Star", true, true}, Case{"Button4Star", false, true}, Case{"ButtonCloseRate", false, false}}) {
        SCOPED_TRACE(c.button);
        Session t;
        t.Show(PopupName::PopupRateUs);
        // Empties the queue of events from the start and from opening the popup, so the links
        // counted below come from this click alone.
        t.g.app->runtime().events.Take();
        ASSERT_TRUE(t.Click(c.button));
        EXPECT_EQ(t.links->Urls(), c.opensStore ? std::vector<std::string>{store} : std::vector<std::string>{});
        // HasKey tells a flag that was never written from one stored as 0; closing must not write
        // it.
        EXPECT_EQ(t.g.scene().prefs().HasKey("key_rate_us"), c.setsFlag);
        if (c.setsFlag) {
            EXPECT_EQ(t.g.scene().prefs().GetInt("key_rate_us", 0), 1);
        }
        int links = 0;
        for (const auto& e : t.g.app->runtime().events.Take())
            if (e["kind"] == "link") {
                ++links;
                EXPECT_EQ(e["url"], store);
            }
        // The recorder shows that the link was requested; this count shows that the request was
        // also reported as an event, once.
        EXPECT_EQ(links, c.opensStore ? 1 : 0);
        EXPECT_EQ(t.Popups(), std::vector<std::string>{"PopupResult"});
    }
}

TEST(Buttons, RateFromTheSettingsLogsALinkNothingCouldOpen) {
    // The links refuse to open in this session.
    Session t(false);
    std::vector<std::string> lines;
    auto old = eng::Log::SetSink([&](const std::string& l) { lines.push_back(l); });
    t.Show(PopupName::PopupSetting);
    EXPECT_TRUE(t.Click("ButtonRate"));
    // Put back before the checks, since the sink refers to the local vector.
    eng::Log::SetSink(old);
    // The attempt is recorded although it failed, and the flag below is stored all the same: it
    // does not depend on the page opening.
    EXPECT_EQ(t.links->Urls().size(), 1u);
    EXPECT_EQ(t.g.scene().prefs().GetInt("key_rate_us", 0), 1);
    bool logged = false;
    // Searches for the address inside each line, so the wording around it is free to change.
    for (const auto& l : lines) logged = logged || l.find("market://details?id=com.fernglow.quillmere") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_EQ(t.Popups(), std::vector<std::string>{"PopupSetting"});
}

TEST(Buttons, QuitAsksTheAppToQuitFromBothPopups) {
    // Both popups carry a button of this name. Each gets a new game, because a quit request from
    // the first round would spoil the check for false in the second.
    for (PopupName p : {PopupName::PopupQuit, PopupName::PopupSetting}) {
        Session t;
        t.Show(p);
        EXPECT_FALSE(t.g.app->QuitRequested());
        EXPECT_TRUE(t.Click("ButtonQuit"));
        EXPECT_TRUE(t.g.app->QuitRequested());
        // The control session has to report the request as well, not just the app.
        EXPECT_TRUE(t.s->QuitRequested());
    }
}

}  // namespace
