/*
 * Keeps the running actions grouped by node and steps them in the order the nodes were added.
 * Actions are retained here, nodes are not, so a node's actions must be removed before it goes
 * away. Call-backs may add or remove actions during update(); removal therefore leaves null slots
 * or a null target behind, and compact() clears them once no update is running.
 */
#include "engine/ActionManager.h"

#include "engine/Action.h"
#include "engine/Node.h"

#include <algorithm>

namespace engine {

ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    auto& entry = byTarget_[target];
    if (!entry) {
        entry = std::make_shared<Entry>();
        entry->target = target;
        order_.push_back(entry);
    }
    // Pausing belongs to the node, so this sets it for its other actions too, even when the action
    // turns out to be a duplicate.
    entry->paused = paused;
    if (std::find(entry->actions.begin(), entry->actions.end(), action) != entry->actions.end()) return;
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& [t, entry] : byTarget_) {
        auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
        if (it == entry->actions.end()) continue;
        *it = nullptr;
        // The slot is emptied before stop(), so a nested removal cannot find and release the same
        // action twice.
        action->stop();
        action->release();
        break;
    }
    // Shrinking the lists is left to the end of a running update().
    if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    for (Action*& a : it->second->actions) {
        if (a && a->getTag() == tag) {
            Action* victim = a;
            a = nullptr;
            victim->stop();
            victim->release();
            break;
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    // Keeps the entry alive once the map lets go of it.
    std::shared_ptr<Entry> entry = it->second;
    byTarget_.erase(it);
    // Tells an update() that still holds this entry to skip it.
    entry->target = nullptr;
    // Moved to a local list, so calls back into the manager from stop() cannot disturb the loop.
    auto actions = std::move(entry->actions);
    entry->actions.clear();
    for (Action* a : actions)
        if (a) {
            a->stop();
            a->release();
        }
    if (!updating_) compact();
}

void ActionManager::removeAllActions() {
    // The nodes are collected first, because each removal may compact order_.
    std::vector<Node*> targets;
    for (auto& e : order_)
        if (e->target) targets.push_back(e->target);
    for (Node* t : targets) removeAllActionsFromTarget(t);
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return nullptr;
    for (Action* a : it->second->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return 0;
    return std::count_if(it->second->actions.begin(), it->second->actions.end(), [](Action* a) { return a; });
}

std::size_t ActionManager::totalActions() const {
    std::size_t n = 0;
    for (auto& [t, e] : byTarget_)
        n += std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; });
    return n;
}

void ActionManager::pauseTarget(const Node* target) {
    if (auto it = byTarget_.find(target); it != byTarget_.end()) it->second->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (auto it = byTarget_.find(target); it != byTarget_.end()) it->second->paused = false;
}

void ActionManager::update(float dt) {
    // In a nested call, just the outermost update() may compact.
    bool outer = !updating_;
    updating_ = true;
    // The copy of shared pointers stays valid when call-backs add or drop entries.
    auto entries = order_;
    std::vector<Action*> actions;
    for (auto& entry : entries) {
        if (!entry->target || entry->paused) continue;
        actions = entry->actions;  // actions started during this update wait for the next one
        for (Action* a : actions) {
            if (!a || !entry->target || entry->paused) continue;
            // Still running? (an earlier call-back may have stopped it)
            auto it = std::find(entry->actions.begin(), entry->actions.end(), a);
            if (it == entry->actions.end()) continue;
            Node* target = entry->target;
            // The step may remove the node or the action; these references keep both alive until
            // the work below is done.
            target->retain();
            a->retain();
            a->step(dt);
            if (a->isDone()) {
                // Searched afresh, since the step may have emptied the slot or grown the vector,
                // which makes the earlier iterator invalid.
                auto again = std::find(entry->actions.begin(), entry->actions.end(), a);
                if (again != entry->actions.end()) {
                    *again = nullptr;
                    a->stop();
                    a->release();
                }
            }
            a->release();
            target->release();
        }
    }
    if (outer) {
        updating_ = false;
        compact();
    }
}

void ActionManager::compact() {
    for (auto& e : order_) std::erase(e->actions, nullptr);
    std::erase_if(order_, [this](const auto& e) {
        if (!e->target) return true;
        if (!e->actions.empty()) return false;
        // Entries without a target have already left the map, so just the ones that ran empty are
        // erased here.
        byTarget_.erase(e->target);
        return true;
    });
}

}  // namespace engine
