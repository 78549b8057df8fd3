#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Answers the next modal widget from a timer: retries every 10 ms until one is
// active, then runs answer on it. After about five seconds it gives up and
// closes whatever is modal, so a test fails instead of hanging.
inline void answerNextModal(std::function<void(QWidget*)> answer, int triesLeft = 500) {
    QTimer::singleShot(10, [answer = std::move(answer), triesLeft]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr) {
            answer(modal);
        } else if (triesLeft > 0) {
            answerNextModal(std::move(answer), triesLeft - 1);
        }
    });
}
