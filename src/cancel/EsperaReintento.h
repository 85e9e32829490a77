#pragma once

// The pause between two tries of a web request that got no answer: the
// window stays painted and the user's input is held back, as during the
// request itself. Nothing when ms is 0 or less.
void EsperarReintento(int ms);
