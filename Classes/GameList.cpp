/*
 * Holds pointers to three row tables owned elsewhere and answers lookups by a linear search
 * through them: games first, then screens, then unbuilt, with the first match winning. Going back
 * takes two lookups: the row being left gives a name, and that name finds the row whose makeScene
 * runs. The rows handed out point into the installed vectors, so they are valid only as long as
 * those are.
 */
#include "GameList.h"

#include <engine/Log.h>

#include <charconv>

namespace {

// A whole decimal number in [lo, hi]: no sign, spaces or trailing characters.
bool parseStage(const std::string& text, int lo, int hi, int& out) {
    // Six digits at most keep the value at or below 999999, well inside an int.
    if (text.empty() || text.size() > 6) return false;
    // std::from_chars would accept a leading minus sign by itself, so "-5" has to be stopped here.
    for (char c : text)
        if (c < '0' || c > '9') return false;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi) return false;
    out = value;
    return true;
}

// Stands in for a table not installed, so the three pointers are never null and the accessors can
// dereference them unchecked.
const std::vector<GameList::Row> kNoRows;
const std::vector<GameList::Row>* g_games = &kNoRows;
const std::vector<GameList::Row>* g_screens = &kNoRows;
const std::vector<GameList::Row>* g_unbuilt = &kNoRows;
}  // namespace

const std::vector<GameList::Row>& GameList::games() { return *g_games; }
const std::vector<GameList::Row>& GameList::screens() { return *g_screens; }
const std::vector<GameList::Row>& GameList::unbuilt() { return *g_unbuilt; }

void GameList::install(const std::vector<Row>* games, const std::vector<Row>* screens,
                       const std::vector<Row>* unbuilt) {
    g_games = games ? games : &kNoRows;
    g_screens = screens ? screens : &kNoRows;
    g_unbuilt = unbuilt ? unbuilt : &kNoRows;
}

const GameList::Row* GameList::rowNamed(std::string_view name) {
    for (const std::vector<Row>* table : {&games(), &screens(), &unbuilt()})
        for (const Row& row : *table)
            if (name == row.name) return &row;
    return nullptr;
}

engine::Scene* GameList::sceneNamed(std::string_view name, int stage) {
    const Row* row = rowNamed(name);
    if (!row || !row->makeScene) {
        // A string_view need not end in a zero byte, so its length goes along as the int that
        // "%.*s" expects.
        engine::logInfo("game list: no screen \"%.*s\" in this build", int(name.size()), name.data());
        return nullptr;
    }
    return row->makeScene(stage);
}

engine::Scene* GameList::returnScene(std::string_view from) {
    const Row* row = rowNamed(from);
    if (!row || !row->returnsTo) {
        engine::logInfo("game list: \"%.*s\" has nowhere to go back to", int(from.size()), from.data());
        return nullptr;
    }
    // Passes stage 0, so returnsTo should name a row without stages: "action" goes back to
    // "action-select".
    return sceneNamed(row->returnsTo);
}

std::vector<const GameList::Row*> GameList::menuRows() {
    std::vector<const Row*> rows;
    for (const std::vector<Row>* table : {&games(), &screens(), &unbuilt()})
        for (const Row& row : *table)
            if (row.menuButton) rows.push_back(&row);
    return rows;
}

GameList::Start GameList::parseStart(const std::string& text) {
    const std::size_t colon = text.find(':');
    // Without a colon, npos makes this the whole text; "action:12" gives "action".
    const std::string name = text.substr(0, colon);
    for (const std::vector<Row>* table : {&games(), &screens(), &unbuilt()}) {
        for (const Row& row : *table) {
            // A bare "action" and "menu:3" both fail here, since the colon must be present exactly
            // when the row has stages.
            if (name != row.name || row.hasStages() != (colon != std::string::npos)) continue;
            Start start{&row, 0};
            if (row.hasStages() &&
                !parseStage(text.substr(colon + 1), row.firstStage, row.lastStage, start.stage))
                return {};
            return start;
        }
    }
    return {};
}

const GameList::Row* GameList::rowForMenuButton(int button) {
    // Rows without a button hold 0, so a search for 0 would return the first of them.
    if (button == 0) return nullptr;
    for (const std::vector<Row>* table : {&games(), &screens(), &unbuilt()})
        for (const Row& row : *table)
            if (row.menuButton == button) return &row;
    return nullptr;
}

std::string GameList::startNames() {
    std::string text;
    for (const std::vector<Row>* table : {&screens(), &games(), &unbuilt()}) {
        for (const Row& row : *table) {
            if (!text.empty()) text += ", ";
            text += row.name;
            if (row.hasStages())
                text += ":" + std::to_string(row.firstStage) + ".." + std::to_string(row.lastStage);
        }
    }
    return text;
}
