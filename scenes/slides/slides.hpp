// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The feature slides that open every pass and the closing box that ends it.
#pragma once

namespace kav {

void play_feature_slides();
void draw_closing_text();

}  // namespace kav
