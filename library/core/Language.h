#pragma once

// The interface languages. Each has a language library in the program's
// folder and a Windows primary language number (the registry keeps the
// latter).
enum TLanguage : unsigned char { lgEnglish, lgGerman, lgFrench, lgItalian, lgSpanish, lgRussian, lgJapanese, lgChinese };

// The process-wide interface language, lgEnglish at start. SetLanguage only
// stores it; TLanguageManager also switches the library.
TLanguage Language();
void SetLanguage(TLanguage Value);
