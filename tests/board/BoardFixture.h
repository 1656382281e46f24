#pragma once
// A small play scene for board and shape tests: camera, game controller, board of plain cells,
// counted effect pools, and shapes made from offsets. Boards are written as pictures, top row
// first: '.' empty, '1'..'9' a block of that colour, 'A'..'I' colour 1..9 with a star,
// '#' a masked (disabled) empty cell.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdController.h"
#include "scene/GameRewardTargets.h"
#include "board/AddScoreEffect.h"
#include "board/BlockTile.h"
#include "board/Board.h"
#include "board/DestroyEffect.h"
#include "board/MyAxis.h"
#include "board/SuggestBorder.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "game/GameManager.h"
#include "rules/KeyString.h"
#include "platform/NullAdNetwork.h"
#include "platform/Services.h"
#include "platform/SimulatedAdNetwork.h"
#include "shapes/Shape.h"
#include "shapes/ShapeBlock.h"

namespace qmtest {

/// Reports each showing of its object (pool spawns).
class ShowProbe : public eng::Component {
public:
    std::function<void(eng::GameObject&)> onShow;
    void OnActivate() override {
        if (onShow) onShow(gameObject());
    }
};

struct BoardFixture {
    struct Spawned {
        std::string name;
        double time;  // game seconds
        eng::Vec3 pos;
    };

    plat::Services services;
    eng::Prefs prefs{services.files(), services.files().DataDir() + "/prefs.json"};
    eng::Runtime runtime{services, prefs};
    std::unique_ptr<eng::Scene> scene = std::make_unique<eng::Scene>(runtime);
    eng::Camera* camera = nullptr;
    qm::GameManager* gm = nullptr;
    qm::Board* board = nullptr;
    qm::AddScoreEffect* popup = nullptr;
    std::vector<eng::SpriteRef> colours;
    eng::SpriteRef lose = std::make_shared<eng::Sprite>();
    eng::SpriteRef destroyer = std::make_shared<eng::Sprite>();
    std::vector<eng::SpriteRef> words;
    std::vector<Spawned> spawns;

    /// Builds the scene (the 8 × 8 board, cells of `tile` at `boardPos`) and starts it with the
    /// tutorial done and an empty tray. With `rewardedReady` a simulated ad network fills every
    /// request and a rewarded video is loaded before the constructor returns; otherwise no ad ever
    /// loads.
    explicit BoardFixture(float tile = 0.6f, eng::Vec3 boardPos = {0, 0, 0}, bool rewardedReady = false) {
        prefs.SetInt(qm::KeyString::KEY_TUTORIAL, 4);
        if (rewardedReady)
            services.SetAds(std::make_unique<plat::SimulatedAdNetwork>());
        else
            services.SetAds(std::make_unique<plat::NullAdNetwork>());
        for (int i = 0; i < 9; ++i) colours.push_back(std::make_shared<eng::Sprite>());
        for (int i = 0; i < 6; ++i) words.push_back(std::make_shared<eng::Sprite>());
        eng::Scene& s = *scene;
        eng::GameObject* cam = s.CreateObject("Camera");
        camera = cam->AddComponent<eng::Camera>();

        eng::GameObject* gmObj = s.CreateObject("GameManager");
        gm = gmObj->AddComponent<qm::GameManager>();
        gm->m_BlockSprites = colours;
        gm->m_BlockLoseSprite = lose;
        gm->m_BlockDestroyerSprite = destroyer;
        gm->m_BlockTilePrefab = [](eng::Scene& sc) { return MakeCell(sc); };
        for (int c = 1; c <= 9; ++c) gm->m_EffectBreakPrefab.push_back(Counted("EffectBreak" + std::to_string(c), true));
        gm->m_StarCollectPrefab = Counted("StarCollect", false);
        gm->m_SuggestBorderPrefab = [](eng::Scene& sc) { return MakeSuggestBorder(sc); };
        for (int k = 0; k < 3; ++k) {
            eng::GameObject* slot = s.CreateObject("Slot" + std::to_string(k));
            slot->transform().SetPosition({-1.8f + 1.8f * k, -3.6f, 0});
            gm->m_TraySlots.push_back(slot);
        }
        gm->m_SpawnSlot = s.CreateObject("Spawn");
        gm->m_SpawnSlot->transform().SetPosition({6, -3.6f, 0});

        eng::GameObject* boardObj = s.CreateObject("Board");
        boardObj->transform().SetPosition(boardPos);
        board = boardObj->AddComponent<qm::Board>();
        board->m_TileSize = tile;
        board->m_BlockColors.assign(9, eng::Color{1, 0, 0, 1});

        eng::GameObject* pop = s.CreateObject("AddScoreEffect");
        popup = pop->AddComponent<qm::AddScoreEffect>();
        eng::GameObject* word = s.CreateObject("Word", &pop->transform());
        popup->m_Text = word->AddComponent<eng::SpriteRenderer>();
        popup->m_TextSprite = words;
        pop->SetActive(false);
        board->m_ScoreEffect = popup;

        s.CreateObject("AdController")->AddComponent<qm::AdController>()->SetRewardTargets(std::make_unique<qm::GameRewardTargets>());
        s.Start();
        Frames(1);
        if (rewardedReady) Seconds(1);
    }

    static eng::GameObject* MakeCell(eng::Scene& sc) {
        eng::GameObject* cell = sc.CreateObject("BlockTile");
        cell->AddComponent<eng::SpriteRenderer>();
        for (const char* name : {"Hover", "Block", "Star", "Glow"}) {
            eng::GameObject* child = sc.CreateObject(name, &cell->transform());
            child->AddComponent<eng::SpriteRenderer>();
            child->SetActive(false);
        }
        cell->AddComponent<qm::BlockTile>();
        return cell;
    }

    static eng::GameObject* MakeSuggestBorder(eng::Scene& sc) {
        eng::GameObject* o = sc.CreateObject("SuggestBorder");
        o->SetActive(false);
        eng::GameObject* root = sc.CreateObject("Root", &o->transform());
        for (const char* e : {"Top", "Down", "Left", "Right"}) sc.CreateObject(e, &root->transform());
        o->AddComponent<qm::SuggestBorder>();
        return o;
    }

    /// A pooled effect template that records each spawn (bursts return themselves after 0.4 s).
    eng::Prefab Counted(std::string name, bool autoReturn) {
        return [this, name, autoReturn](eng::Scene& sc) {
            eng::GameObject* o = sc.CreateObject(name);
            o->SetActive(false);
            if (autoReturn) o->AddComponent<qm::DestroyEffect>()->m_TimeDestroy = 0.4f;
            o->AddComponent<ShowProbe>()->onShow = [this, name](eng::GameObject& g) {
                spawns.push_back({name, scene->clock().Time(), g.transform().Position()});
            };
            return o;
        };
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->RunFrame(1.0 / 60.0);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    /// Fills the board from a picture (top row first). Every cell is written.
    void SetBoard(const std::vector<std::string>& rows) {
        const int h = board->m_BoardHeight;
        for (int y = 0; y < h; ++y) {
            const std::string& line = rows[static_cast<std::size_t>(h - 1 - y)];
            for (int x = 0; x < board->m_BoardWidth; ++x) {
                const char c = line[static_cast<std::size_t>(x)];
                board->HideTileBlock(x, y);
                board->SetTileEnable(x, y, c != '#');
                if (c >= '1' && c <= '9') board->ShowTileBlock(x, y, c - '0');
                if (c >= 'A' && c <= 'I') board->ShowTileBlock(x, y, c - 'A' + 1 + 10);
            }
        }
    }

    /// The board as a picture (top row first), from Value, the star marker and Enable.
    std::vector<std::string> Picture() const {
        std::vector<std::string> rows;
        for (int y = board->m_BoardHeight - 1; y >= 0; --y) {
            std::string line;
            for (int x = 0; x < board->m_BoardWidth; ++x) {
                const qm::Tile& t = board->board[x][y];
                const bool star = t.Block && t.Block->IsStarShown();
                if (t.Value == 0)
                    line += !t.Enable ? '#' : (star ? '?' : '.');
                else
                    line += static_cast<char>(star ? 'A' + t.Value - 1 : '0' + t.Value);
            }
            rows.push_back(line);
        }
        return rows;
    }

    /// A shape made from offsets (blocks at offset × tile size), colour `colour`; blocks listed
    /// in `stars` (indices) carry a star. Added to the tray unless `inTray` is false.
    qm::Shape* MakeShape(const std::vector<qm::MyAxis>& offsets, int colour, std::vector<int> stars = {},
                         bool inTray = true) {
        eng::GameObject* o = scene->CreateObject("Shape");
        auto* shape = o->AddComponent<qm::Shape>();
        shape->m_Value = colour;
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            eng::GameObject* b = scene->CreateObject("Block", &o->transform());
            b->transform().SetLocalPosition({offsets[i].X * board->m_TileSize, offsets[i].Y * board->m_TileSize, 0});
            b->AddComponent<eng::SpriteRenderer>();
            auto* sb = b->AddComponent<qm::ShapeBlock>();
            sb->X = offsets[i].X;
            sb->Y = offsets[i].Y;
            sb->value = colour;
            for (int s : stars)
                if (static_cast<std::size_t>(s) == i) sb->value = colour + 10;
            shape->m_Blocks.push_back(sb);
        }
        shape->fitWaiter = static_cast<int>(offsets.size());
        if (inTray) {
            gm->m_TrayBlocks.push_back(shape);
            gm->SyncTray();  // the tray made by hand is the game's tray
        }
        return shape;
    }

    /// The cells (x, y) as a tile list.
    qm::TileList Cells(const std::vector<qm::MyAxis>& at) {
        qm::TileList out;
        for (const auto& a : at) out.push_back(board->GetTile(a.X, a.Y));
        return out;
    }

    /// Spawns of `name` so far.
    std::vector<Spawned> SpawnsOf(const std::string& name) const {
        std::vector<Spawned> out;
        for (const auto& s : spawns)
            if (s.name == name) out.push_back(s);
        return out;
    }
    int CountOf(const std::string& prefix) const {
        int n = 0;
        for (const auto& s : spawns)
            if (s.name.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    /// The cell whose centre is nearest to `p`.
    qm::MyAxis CellAt(eng::Vec3 p) const {
        qm::MyAxis best;
        float bestD = 1e9f;
        for (const auto& col : board->board)
            for (const qm::Tile& t : col) {
                const float d = (t.Position - p.xy()).Length();
                if (d < bestD) {
                    bestD = d;
                    best = {t.X, t.Y};
                }
            }
        return best;
    }
};

}  // namespace qmtest
