// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The feature slides that open every pass and the closing box that ends it.
#pragma once

void play_feature_slides();
void draw_closing_text();
