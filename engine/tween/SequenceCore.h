#pragma once
// A timeline of tweens, intervals and callbacks that plays as one tween.

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace Engine {

class SequenceCore final : public TweenCore {
public:
    double Duration() const override { return _duration; }

    /// After everything so far.
    void Append(std::shared_ptr<TweenCore> tween);
    /// Together with the last appended or joined item.
    void Join(std::shared_ptr<TweenCore> tween);
    /// At `time` seconds from the sequence's start; lengthens the sequence when it ends later.
    void Insert(double time, std::shared_ptr<TweenCore> tween);
    void AppendInterval(double seconds);
    void AppendCallback(std::function<void()> callback);
    void InsertCallback(double time, std::function<void()> callback);

    std::size_t ItemCount() const { return _items.size(); }

protected:
    void ApplyLoopTime(double t) override;
    void BeginLoop() override;

private:
    struct Item {
        double start;
        std::shared_ptr<TweenCore> tween;  // null for a callback
        std::function<void()> callback;
        bool fired = false;
    };
    void CheckOpen() const;
    void Add(double start, std::shared_ptr<TweenCore> tween);

    std::vector<Item> _items;  // in order of start time, then of adding
    double _duration = 0.0;
    double _lastStart = 0.0;
};

}  // namespace Engine
