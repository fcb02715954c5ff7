// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Compiled by the layer checks with KAV_PROBE naming one header, through a
// layer's include folders: it compiles only where that layer may include it.
#include KAV_PROBE
