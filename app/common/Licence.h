#pragma once

// The one-line notice every program's --version ends with, and the package's
// copyright file repeats.
inline constexpr char LicenceNotice[] =
    "Licença: GPL-3.0-or-later (GNU GPL, versão 3 ou posterior); sem garantia alguma.";
