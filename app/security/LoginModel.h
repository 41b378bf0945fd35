#pragma once

#include "Notice.h"

#include <QString>
#include <optional>

class Clock;
class AppState;
class Database;

// The login without its window: the wait after failures across starts
// (LoginThrottle), the failures of this run (the third ends the program)
// and a password still kept in plain form replaced by its hash once it was
// typed right. The users are those of the application state (Users).
class LoginModel
{
public:
    // Failures allowed before the program ends on the next one.
    static constexpr int FailuresBeforeEnd = 2;

    LoginModel(Database& db, const Clock& clock, AppState& state) : m_db(db), m_clock(clock), m_state(state)
    {
    }

    // Reads the users again; when the database fails, those read at
    // start-up stay and the login still works from them.
    void readUsers();

    struct Attempt
    {
        enum class Step
        {
            LoggedIn, // user is the one logged in
            Refused,  // the boxes are emptied for the next entry
            Ended,    // the program ends
        };
        Step step = Step::Refused;
        // The user's slot once logged in.
        std::optional<int> user;
        std::optional<Notice> notice;
    };
    // One entry of name and password. Refused without checking it while a
    // wait runs, which is no failure; refused as a failure when wrong, or
    // ended when wrong once more than allowed.
    Attempt attempt(const QString& name, const QString& password);

    int failures() const { return m_failures; }

private:
    Database& m_db;
    const Clock& m_clock;
    AppState& m_state;
    int m_failures = 0;
};
