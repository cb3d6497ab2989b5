/*
 * Fills the page template's four markers with the escaped title, Chart.js, the figures JSON as
 * given and the page's script. Both scripts first have every "</" turned into "<\/", so nothing
 * inside them can end their script element early.
 */
#include "cli/report_page.h"

#include "cli/report_assets.h"
#include "platform/text.h"

namespace {

// Chart.js and the page's script hold no "</script": a script element could not carry them.
std::string ScriptSafe(std::string_view script) {
  std::string out(script);
  // The search resumes at at + 3 because "<\/" is three characters, so the text just written is
  // not scanned again.
  for (std::size_t at = out.find("</"); at != std::string::npos; at = out.find("</", at + 3)) {
    out.replace(at, 2, "<\\/");
  }
  return out;
}

}  // namespace

std::string ReportPage(std::string_view json, std::string_view title) {
  const std::string_view page = ReportTemplate();
  const std::pair<std::string_view, std::string> parts[] = {
      {"@TITLE@", HtmlText(title)},
      {"@CHART_JS@", ScriptSafe(ChartJs())},
      {"@REPORT_DATA@", std::string(json)},
      {"@REPORT_JS@", ScriptSafe(ReportScript())},
  };
  std::string out;
  out.reserve(page.size() + json.size() + ChartJs().size() + ReportScript().size());
  std::size_t at = 0;
  for (const auto& [marker, text] : parts) {
    const std::size_t found = page.find(marker, at);
    // Each marker is searched only after the previous one. Markers must therefore appear in the
    // template in this order, and a marker that is not found is skipped.
    if (found == std::string_view::npos) continue;
    out.append(page.substr(at, found - at));
    out += text;
    at = found + marker.size();
  }
  out.append(page.substr(at));
  return out;
}
