# A loopback game-center server (TLS or plain TCP) and throw-away certificates,
# shared by the tests of the game-center client and its benchmark.
find_package(Boost 1.74 REQUIRED COMPONENTS system)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
add_library(GameCenterTestSupport STATIC
    Support/GameCenter/GameCenterTestServer.cpp Support/GameCenter/TestCertificates.cpp)
target_include_directories(GameCenterTestSupport PUBLIC "${SKARVEL_TESTS_DIR}" "${SKARVEL_SRC_DIR}")
target_link_libraries(GameCenterTestSupport PUBLIC
    GC2Proto Boost::system OpenSSL::SSL OpenSSL::Crypto ZLIB::ZLIB Threads::Threads)
skarvel_warnings(GameCenterTestSupport)

skarvel_test(GC2ClientTests DIRS GC2Client DEPS GC2Client GameCenterTestSupport)
target_compile_definitions(GC2ClientTests PRIVATE SKARVEL_GC_SCHEMA_FIELD_TABLE="${GC2_SCHEMA_FIELD_TABLE}")

# Every schema file is known to the generated pool of a program that names
# none of the message classes (the schemas are registered at start-up).
skarvel_test(GC2SchemaRegistrationTests DIRS GC2Schemas DEPS GC2Proto)
target_compile_definitions(GC2SchemaRegistrationTests PRIVATE SKARVEL_GC_SCHEMA_FIELD_TABLE="${GC2_SCHEMA_FIELD_TABLE}")
