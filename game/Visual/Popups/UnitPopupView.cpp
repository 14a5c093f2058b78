/*
 * Plays one announcement: Init stores the unit and the skin it has reached, and Show fills in the
 * texts and emblems and starts the animations. The breaking lock and the filling bar are separate
 * tween sequences that run side by side, and the popup type and skin decide which lock and which
 * bar take part. The sequences go on after Show has returned, so their callbacks hold Refs and
 * check them before touching an object. Hide closes the panel and schedules the destruction.
 */
#include "game/Visual/Popups/UnitPopupView.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Core/Units/UnitConfig.h"

namespace Korvane::Visual {
namespace {

constexpr float POP_TIME = 0.5f;

void RemapAll(const Engine::ReferenceMap& map, std::vector<Engine::Ref<Engine::Image>>& images) {
    for (auto& image : images)
        map.Remap(image);
}

// Grows an image from nothing, overshooting a little.
Engine::Tween PopIn(Engine::Image& image) {
    return Engine::Tweens::Scale(image.Owner().GetTransform(), 1.0f, POP_TIME)
        .SetEase(Engine::Ease::OutBack);
}

}  // namespace

void UnitPopupView::RemapReferences(const Engine::ReferenceMap& map) {
    for (auto& label : EmblemesTextBox)
        map.Remap(label);
    RemapAll(map, Emblemes);
    RemapAll(map, UnitSkinIcons);
    for (auto& lock : Locks)
        map.Remap(lock);
    RemapAll(map, LeftProgressBars);
    RemapAll(map, RightProgressBars);
    map.Remap(UnitName);
    map.Remap(Heading);
    map.Remap(TweenDispatcher);
}

void UnitPopupView::Init(Type type, Core::UnitConfig& config) {
    _type = type;
    // Kept as a plain pointer and read again in Show, so the config must outlive the wait in the
    // queue.
    _config = &config;
    _skin = config.GetSkinLevel();
    gameObject().SetActive(false);
}

void UnitPopupView::Show() {
    if (!_config) throw Engine::SetupError("UnitPopupView: Show before Init");
    gameObject().SetActive(true);
    if (auto* name = UnitName.Get()) name->SetText(_config->Name());
    if (auto* heading = Heading.Get())
        heading->SetText(_type == Type::UnitUnlock ? UNLOCK_HEADING : SKIN_HEADING);
    int skin = _skin;
    ShowEmblemes(skin);

    // The lock of the skin just reached breaks open; those of skins already passed are gone.
    int animated = skin == 1 ? 0 : (skin == Core::UnitConfig::MAX_SKINS ? 2 : 1);
    float delay = skin == 1 ? 1.5f : 2.0f;
    // Skin 1 breaks lock 0, the last skin breaks lock 2 with locks 0 and 1 hidden, and a skin in
    // between breaks lock 1 with lock 0 hidden.
    for (int i = 0; i < animated; ++i)
        if (auto* lock = Locks[static_cast<std::size_t>(i)].Get()) lock->Owner().SetActive(false);
    if (auto* lock = Locks[static_cast<std::size_t>(animated)].Get()) BreakLock(*lock, delay);

    if (_type == Type::UnitUnlock) {
        FillFirstBar();
        return;
    }
    // Needed only from here on: an unlock fills a single bar piece and touches no emblem
    // background, while FillBars reads Emblemes[0] and its target without a check of their
    // presence.
    if (Emblemes.size() < 3 || !Emblemes[0] || !Emblemes[1] || !Emblemes[2])
        throw Engine::SetupError("UnitPopupView: three emblems are needed");
    if (skin < Core::UnitConfig::MAX_SKINS) {
        FillBars(LeftProgressBars, *Emblemes[1]);
        return;
    }
    // At the last skin the left bar and the middle emblem belong to steps already passed, so they
    // change at once and only the right bar is animated.
    for (auto& bar : LeftProgressBars)
        if (auto* piece = bar.Get()) piece->SetSprite(ProgressBarPassedIcon);
    Emblemes[1]->SetSprite(Emblemes[0]->Sprite());
    FillBars(RightProgressBars, *Emblemes[2]);
}

void UnitPopupView::ShowEmblemes(int skin) {
    int n = static_cast<int>(EmblemesTextBox.size());
    if (n < 2) return;
    const auto& icons = _config->Icons();
    // The row starts one skin before the reached one, but never below 1 nor so late that it would
    // run past the last skin. With three labels and a MAX_SKINS of 5, skin 2 shows 1, 2, 5 and
    // skin 5 shows 3, 4, 5. The inner max keeps the upper bound at 1 or more, as std::clamp
    // requires.
    int start = std::clamp(skin - 1, 1, std::max(1, Core::UnitConfig::MAX_SKINS + 1 - n));
    auto set = [&](int index, int shownSkin) {
        auto i = static_cast<std::size_t>(index);
        if (auto* label = EmblemesTextBox[i].Get()) label->SetText(std::to_string(shownSkin));
        // There may be fewer icons than labels. Skins count from 1 and the config's icons from 0,
        // so the config must supply an icon for each skin up to MAX_SKINS.
        if (i < UnitSkinIcons.size())
            if (auto* icon = UnitSkinIcons[i].Get())
                icon->SetSprite(icons[static_cast<std::size_t>(shownSkin - 1)]);
    };
    for (int i = 0; i + 1 < n; ++i)
        set(i, std::min(start + i, Core::UnitConfig::MAX_SKINS));
    set(n - 1, Core::UnitConfig::MAX_SKINS);
}

void UnitPopupView::BreakLock(Engine::Image& lock, float delay) {
    Engine::Transform& transform = lock.Owner().GetTransform();
    // Taken before any tween moves the lock, so the hop ends 100 units above its resting place and
    // not above a shaken position.
    float y = transform.LocalPosition().y;
    Engine::Ref<Engine::GameObject> lockObject = &lock.Owner();
    Engine::Sequence fall = Engine::Tweens::CreateSequence();
    fall.AppendInterval(delay)
        .Append(Engine::Tweens::PunchPosition(transform, {-20.0f, 0.0f, 0.0f}, 0.4f, 10, 1.0f)
                    .SetEase(Engine::Ease::OutBack))
        .AppendInterval(0.1f)
        .Append(
            Engine::Tweens::LocalMoveY(transform, y + 100.0f, 0.1f).SetEase(Engine::Ease::OutQuad))
        .AppendInterval(0.1f)
        .Append(
            Engine::Tweens::LocalMoveY(transform, -1200.0f, 0.8f).SetEase(Engine::Ease::InOutExpo));
    fall.OnComplete([lockObject] {
        if (Engine::GameObject* object = lockObject.Get()) object->SetActive(false);
    });
    // Runs beside the fall: it starts at delay + 0.5, together with the hop, and both end at delay
    // + 1.5 (0.4 + 0.1 + 0.1 + 0.1 + 0.8 for the fall).
    Engine::Sequence turn = Engine::Tweens::CreateSequence();
    turn.AppendInterval(delay + 0.5f)
        .Append(Engine::Tweens::Rotate(transform, {0.0f, 0.0f, -90.0f}, 1.0f)
                    .SetEase(Engine::Ease::InSine));
}

void UnitPopupView::FillBars(const std::vector<Engine::Ref<Engine::Image>>& bars,
                             Engine::Image& target) {
    Engine::Sequence fill = Engine::Tweens::CreateSequence();
    fill.AppendInterval(0.35f);
    std::string passed = ProgressBarPassedIcon;
    for (const auto& bar : bars) {
        Engine::Image* piece = bar.Get();
        if (!piece) continue;
        Engine::Ref<Engine::Image> pieceRef = piece;
        // Done in a callback so that each piece keeps its old sprite and size until its turn.
        // Pieces follow one another: with three of them, the target starts after 0.35 + 3 * 0.5 =
        // 1.85 seconds.
        fill.AppendCallback([pieceRef, passed] {
            if (Engine::Image* p = pieceRef.Get()) {
                p->Owner().GetTransform().SetLocalScale(glm::vec3(0.0f));
                p->SetSprite(passed);
            }
        });
        fill.Append(PopIn(*piece));
    }
    Engine::Ref<Engine::Image> targetRef = &target;
    Engine::Ref<Engine::Image> reached = Emblemes[0];
    fill.AppendCallback([targetRef, reached] {
        Engine::Image* t = targetRef.Get();
        if (!t) return;
        // The sprite of the reached emblem is read when the bar is full, not when the sequence is
        // built.
        if (Engine::Image* r = reached.Get()) t->SetSprite(r->Sprite());
        t->Owner().GetTransform().SetLocalScale(glm::vec3(0.0f));
    });
    fill.Append(PopIn(target));
}

// An unlock has no emblem to reach, so only the first left piece pops in; without one the popup
// simply shows no bar animation.
void UnitPopupView::FillFirstBar() {
    if (LeftProgressBars.empty() || !LeftProgressBars[0]) return;
    Engine::Image& first = *LeftProgressBars[0];
    Engine::Ref<Engine::Image> firstRef = &first;
    std::string passed = ProgressBarPassedIcon;
    Engine::Sequence fill = Engine::Tweens::CreateSequence();
    fill.AppendInterval(0.5f).AppendCallback([firstRef, passed] {
        if (Engine::Image* p = firstRef.Get()) {
            p->Owner().GetTransform().SetLocalScale(glm::vec3(0.0f));
            p->SetSprite(passed);
        }
    });
    fill.Append(PopIn(first));
}

void UnitPopupView::Hide() {
    if (auto* dispatcher = TweenDispatcher.Get()) dispatcher->Hide();
    // The delay leaves the object alive while the panel closes. UnitPopupController shows the next
    // queued popup only once this one is gone or inactive.
    Engine::Destroy(gameObject(), DESTROY_DELAY);
}

}  // namespace Korvane::Visual
