#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Task.h"

namespace engine {

using TaskId = uint64_t;

// The running tasks of one owner. The scheduler polls it once per frame.
class TaskList {
public:
    TaskList() = default;
    TaskList(const TaskList&) = delete;
    TaskList& operator=(const TaskList&) = delete;
    ~TaskList();

    // Runs the task at once up to its first wait, as a started task does.
    TaskId Start(Task task, bool survivesDisable = false);
    void Stop(TaskId id);
    // Stops the tasks that a disable ends; keepSurvivors leaves the others running.
    void StopAll(bool keepSurvivors = false);
    void Poll(int64_t frame, double gameTime, double realTime);
    bool empty() const { return records_.empty(); }
    size_t size() const { return records_.size(); }
    bool IsRunning(TaskId id) const;

private:
    struct Record {
        TaskId id;
        Task::Handle root;
        TaskWait wait;
        bool survivesDisable = false;
        bool cancelled = false;
        bool running = false;
    };
    void Resume(Record& record);
    void Sweep();

    std::vector<std::unique_ptr<Record>> records_;
    TaskId nextId_ = 1;
    int polling_ = 0;
};

}  // namespace engine
