#pragma once

#include <QtGlobal>

// The library is built with hidden symbols: only what carries this mark is
// seen by the hosts that load it.
#if defined(ANTEVISAR_BUILDING)
#define ANTEVISAR_EXPORT Q_DECL_EXPORT
#else
#define ANTEVISAR_EXPORT Q_DECL_IMPORT
#endif
