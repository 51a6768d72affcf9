# The build's one version setting: the release and its build number. The Windows version block, the
# CMake project and the application's installed version (src/shared/update) all read it.
set(TALVARIS_RELEASE_VERSION 1.1.12)
set(TALVARIS_BUILD_NUMBER 15)
set(TALVARIS_PRODUCT_VERSION "${TALVARIS_RELEASE_VERSION}+${TALVARIS_BUILD_NUMBER}")  # "1.1.12+15"
set(TALVARIS_VERSION_NUMERIC "${TALVARIS_RELEASE_VERSION}.${TALVARIS_BUILD_NUMBER}")  # "1.1.12.15"
string(REPLACE "." "," TALVARIS_VERSION_COMMAS "${TALVARIS_VERSION_NUMERIC}")       # "1,1,12,15"
