// Where a test finds the sources, the shared data, its artifacts folder and the build's programs. The build writes
// the values into one object of its own (test_paths.cpp in the build tree), so that no other test object depends on
// where the tree was cloned and each is found in the compiler cache from any clone.
#pragma once

namespace tesmira_test {

extern const char kArtifactsDir[];
extern const char kSourceDir[];
extern const char kSharedDir[];
extern const char kBuildDir[];
extern const char kEngineBinDir[];
extern const char kProgram[];
extern const char kMailslotPoster[];
extern const char kDocumentTests[];
extern const char kGeometryPictureTests[];
extern const char kMesaLeaks[];
extern const char kResourceCompiler[];

}  // namespace tesmira_test

#define TESMIRA_ARTIFACTS_DIR (::tesmira_test::kArtifactsDir)
#define TESMIRA_SOURCE_DIR (::tesmira_test::kSourceDir)
#define TESMIRA_SHARED_DIR (::tesmira_test::kSharedDir)
#define TESMIRA_BUILD_DIR (::tesmira_test::kBuildDir)
#define TESMIRA_ENGINE_BIN_DIR (::tesmira_test::kEngineBinDir)
#define QORROAD (::tesmira_test::kProgram)
#define QORR_POST (::tesmira_test::kMailslotPoster)
#define TESMIRA_DOCUMENT_TESTS (::tesmira_test::kDocumentTests)
#define TESMIRA_GEOMETRY_PICTURE_TESTS (::tesmira_test::kGeometryPictureTests)
#define TESMIRA_MESA_LEAKS (::tesmira_test::kMesaLeaks)
#define RESCOMP_EXECUTABLE (::tesmira_test::kResourceCompiler)
