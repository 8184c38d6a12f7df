#pragma once
// Runs the actions of every node. Each running action is retained until it finishes or is
// stopped. Actions of one target step in the order they were started; targets in the order
// their first action started. An action added during an update first steps at the next update.
// While an action steps, its target and the action itself are kept alive, so a call-back may
// remove the node or stop the action.
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ~ActionManager();

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;
    std::size_t totalActions() const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    // One tick.
    void update(float dt);

private:
    struct Entry {
        Node* target;
        std::vector<Action*> actions;  // retained; null once removed during an update
        bool paused = false;
    };
    std::unordered_map<const Node*, std::shared_ptr<Entry>> byTarget_;
    std::vector<std::shared_ptr<Entry>> order_;
    bool updating_ = false;
    void compact();
};

}  // namespace engine
