#pragma once

#include "app/main_window.h"
#include "app/pane_channel.h"
#include "relay/post_queue.h"
#include "relay/relay.h"

#include <string>

namespace ventorel {

// The window program as it runs: the relay of the station in
// `stationFolder`, the window that shows it, and its posts going out through
// the window's browser pane, made and wired together; its relay starts with
// start(). The program's main() and the tests make it alike.
class WindowProgram {
public:
    WindowProgram(std::string stationFolder, const UploadSchedule& schedule, const JournalPlace& journal);
    WindowProgram(const WindowProgram&) = delete;
    WindowProgram& operator=(const WindowProgram&) = delete;

    Relay& relay() { return relay_; }
    MainWindow& window() { return window_; }

private:
    Relay relay_;
    MainWindow window_;
    PaneChannel channel_;
    PostQueue posts_;
};

}  // namespace ventorel
