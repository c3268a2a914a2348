// Extends the Local Storage log of a profile the engine has written with more
// commits of the same form, through LevelDB itself: for each storage area of
// the given origin prefix in turn, a batch putting the area's META record and
// its key with a new value of the same length, as the engine commits them. The engine folds its log
// into a table every 64 KiB; opened here with a large write buffer and its
// log reused, the records stay in the engine's log.
// Usage: storage_log_extend LEVELDB_FOLDER ORIGIN_PREFIX RECORDS
#include <leveldb/db.h>
#include <leveldb/write_batch.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Area {
  std::string data_key;  // "_" origin "\0" key
  std::string value;     // format byte, then the text
  std::string meta_key;  // "META:" origin
  std::string meta;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: storage_log_extend LEVELDB_FOLDER ORIGIN_PREFIX RECORDS\n");
    return 2;
  }
  const std::string prefix = argv[2];
  const long records = std::strtol(argv[3], nullptr, 10);
  leveldb::Options options;
  options.reuse_logs = true;
  options.write_buffer_size = 256 << 20;
  leveldb::DB* raw = nullptr;
  leveldb::Status status = leveldb::DB::Open(options, argv[1], &raw);
  if (!status.ok()) {
    std::fprintf(stderr, "%s\n", status.ToString().c_str());
    return 1;
  }
  std::unique_ptr<leveldb::DB> db(raw);
  std::vector<Area> areas;
  {
    std::unique_ptr<leveldb::Iterator> it(db->NewIterator(leveldb::ReadOptions()));
    for (it->Seek("_" + prefix); it->Valid() && it->key().starts_with("_" + prefix); it->Next()) {
      const std::string key = it->key().ToString();
      const std::string origin = key.substr(1, key.find('\0') - 1);
      std::string meta;
      if (!db->Get(leveldb::ReadOptions(), "META:" + origin, &meta).ok()) continue;
      areas.push_back({key, it->value().ToString(), "META:" + origin, meta});
    }
  }
  if (areas.empty()) {
    std::fprintf(stderr, "no storage area of %s in %s\n", prefix.c_str(), argv[1]);
    return 1;
  }
  for (long i = 0; i < records; ++i) {
    const Area& area = areas[i % areas.size()];
    // The value keeps its format byte and length; its last digits count on.
    std::string value = area.value;
    const std::string count = std::to_string(i);
    if (value.size() > count.size() + 1) value.replace(value.size() - count.size(), count.size(), count);
    leveldb::WriteBatch batch;
    batch.Put(area.meta_key, area.meta);
    batch.Put(area.data_key, value);
    status = db->Write(leveldb::WriteOptions(), &batch);
    if (!status.ok()) {
      std::fprintf(stderr, "%s\n", status.ToString().c_str());
      return 1;
    }
  }
  std::printf("%zu areas, %ld records\n", areas.size(), records);
  return 0;
}
