#pragma once

#include <QWidget>
#include <exception>
#include <string_view>

namespace ventorel {

// The application's error display: a modal box with the stop icon and one OK
// button, titled after the executable, that returns once the user confirms.
void ShowErrorBox(QWidget* parent, std::string_view message);

// Runs an event's work; an exception that escapes it ends the work and is shown.
template <typename Work>
void RunShowingErrors(QWidget* parent, Work&& work)
{
    try {
        work();
    } catch (const std::exception& error) {
        ShowErrorBox(parent, error.what());
    }
}

}  // namespace ventorel
