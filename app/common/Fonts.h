#pragma once

// The system's fonts, read while the program starts rather than when its
// first window lays out its text: a few milliseconds of fontconfig that
// would otherwise come before the first frame.
namespace Fonts {

// Before the application object: fontconfig reads its configuration and
// caches on a thread of its own.
void readConfigurationAhead();
// Once the application object is made: the toolkit's font list (thread-safe
// in Qt) built aside, after that configuration. Joined as the application
// ends, before the toolkit goes.
void loadAside();

} // namespace Fonts
