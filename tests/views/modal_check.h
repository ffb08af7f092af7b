#pragma once

// Runs a command that opens a modal dialog, hands the dialog to a check and closes it; further
// dialogs the check opens are answered by the nested steps.

#include "gui_support/gui_test_support.h"

#include <QDialog>

#include <functional>
#include <vector>

inline DialogScript checkModalDialog(const std::function<void()>& command,
                                     const std::function<void(QDialog*)>& check,
                                     std::vector<DialogScript::Step> nested = {}) {
    DialogScript script;
    script.then([check](QWidget* dialog) {
        check(static_cast<QDialog*>(dialog));
        static_cast<QDialog*>(dialog)->reject();
    });
    for (auto& step : nested) {
        script.then(std::move(step));
    }
    script.run(command);
    return script;
}
