#pragma once

#include "Config.h"
#include "Money.h"
#include "ParametersStore.h"

#include <QString>

// Which window the access-denied notice enables again.
enum class DeniedReturn : int
{
    None = 0,
    TableScreen = 1,
    TableMap = 2
};

// Who is at the keyboard, as a model is given it when built. The running
// program answers from its live state; a test may answer for itself.
class UserContext
{
public:
    virtual ~UserContext() = default;
    // Security off (no user has a password), the administrator, or the
    // current user holding right n (1-15).
    virtual bool allows(int right) const = 0;
    // Security off, or user 0 logged in.
    virtual bool administrator() const = 0;
    // The user a cash record names: two digits, "--" with security off.
    virtual QString userCode() const = 0;
    // The name of that user; "--" with security off.
    virtual QString userName() const { return QStringLiteral("--"); }
};

// The house's settings a model reads, given to it when built.
class HouseSettings
{
public:
    virtual ~HouseSettings() = default;
    virtual int servicePercent() const = 0;
    virtual Money cover() const = 0;
    // What the printed papers carry: names, phrases, margin, blank lines.
    virtual const Parameters& print() const = 0;
    // The business name, "TAVOLARIA" when none.
    virtual QString businessTitle() const = 0;
    virtual const Config& configuration() const = 0;
};
