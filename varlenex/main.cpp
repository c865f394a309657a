// varlenex: the package's expert advisor, on the real terminal.
#include <cstdio>

#include "platform/package.h"
#include "platform/program_options.h"
#include "platform/terminal_main.h"
#include "varlenex/advisor.h"
#include "varlenex/knowledge_base.h"
#include "varlenex/user_guide.h"

int main(int argc, char** argv) {
  if (auto status = platform::answer_standard_options(argc, argv, "varlenex",
                                                      platform::help_text(varlenex::user_guide())))
    return *status;
  if (!platform::enter_folder_with_package_file(varlenex::kKnowledgeBaseFile)) {
    std::fprintf(stderr, "varlenex: no %s in %s or in %s\n", varlenex::kKnowledgeBaseFile.c_str(),
                 platform::current_directory().c_str(),
                 platform::package_share_directory().c_str());
    return 1;
  }
  return platform::run_in_terminal("varlenex", varlenex::run);
}
