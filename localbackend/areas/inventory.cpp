// The inventory of the demo service company: categories, about forty parts with their stock, the global
// suppliers and parts catalogue, the stock movements, and the three organization reads of the inventory.
#include <string>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

// Every created_at and updated_at in the categories, suppliers, catalogue and parts is this one
// moment. Stock movements carry their own times instead, so that they have an order.
constexpr const char* kStamp = "2026-01-12T08:00:00.000000+00:00";

// The same prefix and number give the same id on every run, so a row can refer to another table's
// row by building its id again instead of looking it up. The number is padded on the left to
// twelve digits: "b1000000" with 7 ends in 000000000007.
std::string inventoryDemoId(const char* prefix, int n) {
  std::string digits = std::to_string(n);
  while (digits.size() < 12) digits.insert(digits.begin(), '0');
  return std::string(prefix) + "-4a1b-8c2d-" + digits;
}

// A category is known by its position: DemoPart::category holds the index and the row id uses the
// index plus one. Inserting an entry in the middle would move parts to other categories, so new
// ones belong at the end. The description may be null, the name may not.
struct DemoCategory {
  const char* name;
  const char* description;
};
const DemoCategory kDemoCategories[] = {
    {"Łożyska", "Łożyska kulkowe i stożkowe"},         {"Uszczelnienia", "Uszczelki, oringi i simmeringi"},
    {"Filtry", "Filtry oleju, powietrza i paliwa"},    {"Elektryka", "Bezpieczniki, przekaźniki, styczniki"},
    {"Pneumatyka", "Zawory i siłowniki pneumatyczne"}, {"Hydraulika", "Węże, złączki i pompy"},
    {"Napędy", "Paski, łańcuchy i sprzęgła"},          {"Smary i oleje", nullptr}};

// Parts and catalogue entries refer to a supplier by its index here, so the order must stay. Only
// the phone may be null, because demoSupplierRow tests no other field before using it.
struct DemoSupplier {
  const char* name;
  const char* taxNumber;
  const char* contact;
  const char* email;
  const char* phone;
  const char* city;
};
const DemoSupplier kDemoSuppliers[] = {
    {"Techmet Sp. z o.o.", "5272615043", "Anna Wiśniewska", "zamowienia@techmet.pl", "+48 22 615 40 10",
     "Warszawa"},
    {"Hurtownia Łożysk Kraków", "6762460128", "Piotr Zieliński", "biuro@lozyska-krakow.pl",
     "+48 12 410 22 33", "Kraków"},
    {"Hydro-Serwis S.A.", "7792345610", "Marek Kowalczyk", "sprzedaz@hydro-serwis.pl", "+48 61 845 10 20",
     "Poznań"},
    {"Elektro-Hurt Gdańsk", "5842701938", "Katarzyna Lewandowska", "hurt@elektro-gdansk.pl", nullptr,
     "Gdańsk"},
    {"Pneumax Polska", "8971829305", "Tomasz Wójcik", "kontakt@pneumax.pl", "+48 71 330 55 60", "Wrocław"}};

// The stock is the final balance. seedInventory works back from it to an opening balance, so
// changing a stock here needs no change to the movements.
struct DemoPart {
  const char* name;
  const char* manufacturer;
  const char* unit;
  // The index is not checked against the table. It is only turned into an id, so a value out of
  // range would yield a part whose category_id matches no category row.
  int category;  // index in kDemoCategories
  int supplier;  // index in kDemoSuppliers, -1 none
  int stock;
  int minimum;
  double purchase;
  double selling;
};
// The position of a part decides its id, SKU, barcode, shelf, catalogue link and whether it gets
// extra movements. Entries added at the end leave the others as they are, but the test's counts of
// 40 parts and 60 movements have to follow. A part whose index divides by four needs a stock of at
// least 2, since its opening balance is the stock minus 2.
const DemoPart kDemoParts[] = {
    {"Łożysko kulkowe 6204-2RS", "SKF", "szt.", 0, 1, 24, 10, 18.5, 29.9},
    {"Łożysko kulkowe 6205-2RS", "SKF", "szt.", 0, 1, 8, 10, 21.0, 34.5},
    {"Łożysko stożkowe 30206", "FAG", "szt.", 0, 1, 0, 4, 46.0, 72.0},
    {"Łożysko igiełkowe NK 20/16", "INA", "szt.", 0, 1, 12, 5, 15.8, 26.0},
    {"Oring 32x3 NBR", "Simrit", "szt.", 1, 0, 150, 50, 0.9, 2.1},
    {"Simmering 35x52x7", "Corteco", "szt.", 1, 0, 18, 10, 6.4, 12.9},
    {"Uszczelka pokrywy zaworów", "Elring", "szt.", 1, 0, 3, 5, 38.0, 64.0},
    {"Zestaw uszczelek pompy", "Parker", "kpl.", 1, 2, 6, 2, 120.0, 189.0},
    {"Filtr oleju HF-35", "Mann-Filter", "szt.", 2, 0, 40, 15, 22.0, 39.0},
    {"Filtr powietrza C 25 710", "Mann-Filter", "szt.", 2, 0, 9, 10, 54.0, 89.0},
    {"Filtr paliwa WK 820", "Mann-Filter", "szt.", 2, 0, 14, 6, 47.5, 79.0},
    {"Wkład filtra hydraulicznego", "Hydac", "szt.", 2, 2, 4, 4, 165.0, 249.0},
    {"Bezpiecznik topikowy 10A", "Eti", "szt.", 3, 3, 200, 50, 1.2, 3.0},
    {"Przekaźnik 24V DC", "Relpol", "szt.", 3, 3, 22, 10, 14.9, 27.5},
    {"Stycznik 3-biegunowy 9A", "Schneider Electric", "szt.", 3, 3, 7, 3, 96.0, 149.0},
    {"Czujnik temperatury PT100", "Lumel", "szt.", 3, 3, 0, 2, 78.0, 129.0},
    {"Wyłącznik krańcowy", "Omron", "szt.", 3, 3, 11, 4, 58.0, 95.0},
    {"Zasilacz impulsowy 24V 5A", "Mean Well", "szt.", 3, 3, 5, 2, 142.0, 219.0},
    {"Zawór elektromagnetyczny 5/2", "Festo", "szt.", 4, 4, 6, 3, 210.0, 329.0},
    {"Siłownik pneumatyczny 32x100", "Festo", "szt.", 4, 4, 2, 2, 265.0, 399.0},
    {"Szybkozłączka pneumatyczna 8 mm", "Camozzi", "szt.", 4, 4, 60, 20, 4.1, 8.5},
    {"Reduktor ciśnienia z manometrem", "SMC", "szt.", 4, 4, 3, 2, 180.0, 279.0},
    {"Wąż pneumatyczny PU 8 mm", "Festo", "m", 4, 4, 120, 50, 3.2, 6.9},
    {"Wąż hydrauliczny 1/2\" 2SN", "Parker", "m", 5, 2, 45, 20, 28.0, 46.0},
    {"Złączka hydrauliczna M22x1,5", "Parker", "szt.", 5, 2, 30, 15, 12.5, 22.0},
    {"Pompa zębata 8 cm3", "Bosch Rexroth", "szt.", 5, 2, 1, 1, 890.0, 1290.0},
    {"Olej hydrauliczny HLP 46", "Orlen Oil", "l", 7, 2, 180, 60, 9.8, 16.5},
    {"Rozdzielacz hydrauliczny 4/3", "Bosch Rexroth", "szt.", 5, 2, 2, 1, 1150.0, 1690.0},
    {"Pasek klinowy SPZ 1250", "Gates", "szt.", 6, 0, 16, 6, 31.0, 52.0},
    {"Pasek zębaty HTD 8M-800", "Optibelt", "szt.", 6, 0, 4, 3, 88.0, 139.0},
    {"Łańcuch rolkowy 08B-1", "Renold", "m", 6, 0, 25, 10, 24.0, 41.0},
    {"Koło łańcuchowe z=19", "Renold", "szt.", 6, 0, 5, 2, 64.0, 105.0},
    {"Sprzęgło kłowe GR 24", "KTR", "szt.", 6, 0, 3, 2, 145.0, 229.0},
    {"Wkładka sprzęgła elastycznego", "KTR", "szt.", 6, 0, 10, 4, 22.0, 38.0},
    {"Smar litowy ŁT-43 400 g", "Orlen Oil", "szt.", 7, -1, 36, 12, 14.0, 24.9},
    {"Smar wysokotemperaturowy 1 kg", "Klüber", "szt.", 7, -1, 2, 3, 115.0, 179.0},
    {"Olej przekładniowy 80W-90", "Castrol", "l", 7, -1, 40, 20, 21.0, 34.0},
    {"Środek do czyszczenia styków", "Kontakt Chemie", "szt.", 7, 3, 14, 6, 27.0, 44.0},
    {"Pasta montażowa do łożysk", "SKF", "szt.", 7, 1, 0, 2, 69.0, 109.0},
    {"Taśma izolacyjna 19 mm", "3M", "szt.", 3, 3, 48, 20, 5.5, 11.0}};

// The category is plain text here, not an index as in DemoPart, because catalogue entries are not
// tied to one organization's categories. Manufacturer and category may be null, and a supplier of
// -1 means none.
struct DemoCatalogPart {
  const char* number;
  const char* name;
  const char* manufacturer;
  const char* category;
  const char* unit;
  int supplier;
};
// The first and third entries are the ones that local parts link to, by the ids ending in 1 and 3.
// Moving them would make those parts point at a different product.
const DemoCatalogPart kDemoCatalogue[] = {
    {"6204-2RS", "Łożysko kulkowe 6204-2RS", "SKF", "Łożyska", "szt.", 1},
    {"6206-2Z", "Łożysko kulkowe 6206-2Z", "SKF", "Łożyska", "szt.", 1},
    {"HF-35", "Filtr oleju HF-35", "Mann-Filter", "Filtry", "szt.", 0},
    {"CS-24-10", "Cewka zaworu 24V", "Festo", "Pneumatyka", "szt.", 4},
    {"HLP-46-20", "Olej hydrauliczny HLP 46 (20 l)", "Orlen Oil", "Smary i oleje", "kan.", 2},
    {"RT-09", "Przekaźnik czasowy RT-09", "Relpol", "Elektryka", "szt.", 3},
    {"SPA-1400", "Pasek klinowy SPA 1400", "Gates", "Napędy", "szt.", 0},
    {"UZ-M22", "Uszczelka miedziana M22", nullptr, nullptr, "szt.", -1}};

// The index must be valid for kDemoSuppliers, as it is not checked. It also makes the street
// number differ: index 0 gives "ul. Przemysłowa 10, Warszawa", index 4 gives number 14 in Wrocław.
Json demoSupplierRow(int i) {
  const DemoSupplier& s = kDemoSuppliers[i];
  return Json{{"id", inventoryDemoId("d1000000", i + 1)},
              {"name", s.name},
              {"tax_number", s.taxNumber},
              {"contact_person", s.contact},
              {"email", s.email},
              {"phone", s.phone ? Json(s.phone) : Json(nullptr)},
              {"address", std::string("ul. Przemysłowa ") + std::to_string(10 + i) + ", " + s.city},
              {"address_components", nullptr},
              {"notes", nullptr},
              {"archived_at", nullptr},
              {"created_at", kStamp},
              {"updated_at", kStamp}};
}

// Keeps the key in the row with a JSON null when there is no text, rather than an empty string.
Json nullableText(const char* text) {
  return text ? Json(text) : Json(nullptr);
}

// Fills five tables. Since references are computed ids, the tables do not depend on the order in
// which they are written, only on the index-plus-one numbering being the same wherever an id is
// built.
void seedInventory(FakeBackend& backend) {
  const std::string organization = demo::kOrganizationId;
  kit::JsonArrayBuilder categories;
  for (int i = 0; i < static_cast<int>(std::size(kDemoCategories)); ++i) {
    categories.push(Json{{"id", inventoryDemoId("c1000000", i + 1)},
                         {"service_company_id", organization},
                         {"name", kDemoCategories[i].name},
                         {"description", nullableText(kDemoCategories[i].description)},
                         {"created_at", kStamp},
                         {"updated_at", kStamp},
                         {"archived_at", nullptr}});
  }
  backend.setTable("inventory_categories", std::move(categories).build());

  kit::JsonArrayBuilder suppliers;
  for (int i = 0; i < static_cast<int>(std::size(kDemoSuppliers)); ++i) suppliers.push(demoSupplierRow(i));
  backend.setTable("global_inventory_suppliers", std::move(suppliers).build());

  kit::JsonArrayBuilder catalogue;
  for (int i = 0; i < static_cast<int>(std::size(kDemoCatalogue)); ++i) {
    const DemoCatalogPart& c = kDemoCatalogue[i];
    // The supplier test matters because -1 plus one is 0, which would otherwise produce a
    // well-formed id that belongs to no supplier. The last entry takes this path and gets null.
    catalogue.push(Json{
        {"id", inventoryDemoId("e1000000", i + 1)},
        {"supplier_id", c.supplier >= 0 ? Json(inventoryDemoId("d1000000", c.supplier + 1)) : Json(nullptr)},
        {"catalog_number", c.number},
        {"name", c.name},
        {"manufacturer", nullableText(c.manufacturer)},
        {"description", nullptr},
        {"category", nullableText(c.category)},
        {"unit", c.unit},
        {"archived_at", nullptr},
        {"created_at", kStamp},
        {"updated_at", kStamp}});
  }
  backend.setTable("global_inventory_parts", std::move(catalogue).build());

  kit::JsonArrayBuilder parts;
  kit::JsonArrayBuilder movements;
  // Counts across all parts, so it stands outside the loop. Starting again for each part would
  // repeat movement ids.
  int movement = 0;
  for (int i = 0; i < static_cast<int>(std::size(kDemoParts)); ++i) {
    const DemoPart& p = kDemoParts[i];
    const std::string id = inventoryDemoId("b1000000", i + 1);
    // The first and the ninth parts are local copies of catalogue parts.
    Json globalPart = i == 0   ? Json(inventoryDemoId("e1000000", 1))
                      : i == 8 ? Json(inventoryDemoId("e1000000", 3))
                               : Json(nullptr);
    // The snapshot repeats the category text of the linked catalogue entry, so it has to change
    // together with kDemoCatalogue. It is null for a part without a catalogue link.
    Json snapshot = i == 0 ? Json("Łożyska") : i == 8 ? Json("Filtry") : Json(nullptr);
    // The derived texts follow from the index. For i = 5 the SKU is TV-1005 and the shelf is
    // "Regał B-6" (5 % 4 = 1, 5 % 6 + 1 = 6). For i = 1 the barcode is 5901000007919, and with
    // forty parts it stays at thirteen digits. The supplier goes in global_supplier_id, while
    // supplier_id stays null.
    parts.push(Json{{"id", id},
                    {"service_company_id", organization},
                    {"global_part_id", globalPart},
                    {"catalog_category_snapshot", snapshot},
                    {"name", p.name},
                    {"sku", "TV-" + std::to_string(1000 + i)},
                    {"manufacturer", p.manufacturer},
                    {"category_id", inventoryDemoId("c1000000", p.category + 1)},
                    {"global_supplier_id",
                     p.supplier >= 0 ? Json(inventoryDemoId("d1000000", p.supplier + 1)) : Json(nullptr)},
                    {"supplier_id", nullptr},
                    {"unit", p.unit},
                    {"current_stock", p.stock},
                    {"minimum_stock", p.minimum},
                    {"purchase_price", p.purchase},
                    {"selling_price", p.selling},
                    {"storage_location", std::string("Regał ") + static_cast<char>('A' + i % 4) + "-" +
                                             std::to_string(i % 6 + 1)},
                    {"barcode", "590" + std::to_string(1000000000 + i * 7919)},
                    {"qr_code", nullptr},
                    {"description", nullptr},
                    {"created_at", kStamp},
                    {"updated_at", kStamp},
                    {"archived_at", nullptr}});
    // An opening balance for every part; a receipt and an issue for every fourth.
    const int opening = p.stock + (i % 4 == 0 ? 2 : 0) - (i % 4 == 0 ? 4 : 0);
    // Adds one movement of the current part. It captures the loop's locals by reference and is
    // called only within the same pass, while they are alive.
    auto push = [&](const char* type, int change, Json cost, Json supplier, Json reference, Json notes,
                    const char* at) {
      movements.push(Json{{"id", inventoryDemoId("f1000000", ++movement)},
                          {"service_company_id", organization},
                          {"part_id", id},
                          {"type", type},
                          {"quantity_change", change},
                          {"unit_cost", cost},
                          {"global_supplier_id", supplier},
                          {"supplier_id", nullptr},
                          {"supplier_name_snapshot", nullptr},
                          {"work_order_id", nullptr},
                          {"reference_number", reference},
                          {"notes", notes},
                          {"created_at", at}});
    };
    const Json supplier = p.supplier >= 0 ? Json(inventoryDemoId("d1000000", p.supplier + 1)) : Json(nullptr);
    // The opening balance is chosen so that the movements add up to the part's stock. The first
    // part has 24 in stock, so it opens with 24 + 2 - 4 = 22, then receives 4 and issues 2, ending
    // at 24. For a part without further movements it equals the stock.
    push("opening_balance", opening, Json(p.purchase), nullptr, Json("BO/2026/01"), nullptr,
         "2026-01-12T08:00:00Z");
    // Ten parts qualify (0, 4, up to 36), giving twenty movements on top of the forty opening
    // balances. The amounts 4 and -2 must agree with the opening formula above.
    if (i % 4 == 0) {
      push("receipt", 4, Json(p.purchase), supplier, Json("PZ/" + std::to_string(i + 3) + "/2026"), nullptr,
           "2026-02-03T10:15:00Z");
      // An issue is a negative change and carries neither cost nor supplier. For i = 0 the
      // reference is WZ/11/2026 and the note names ZS-140.
      push("issue", -2, nullptr, nullptr, Json("WZ/" + std::to_string(i + 11) + "/2026"),
           Json("Zlecenie serwisowe ZS-" + std::to_string(140 + i)), "2026-02-17T13:40:00Z");
    }
  }
  backend.setTable("parts", std::move(parts).build());
  backend.setTable("inventory_stock_movements", std::move(movements).build());
}

// The organization the call names; only its members may ask (42501 otherwise).
std::string organizationOf(const FakeBackend& backend, const Json& params, const CallContext& context) {
  // The id is returned for the one read that filters by organization. The other two call this
  // function for its membership check alone.
  std::string organization = requiredTextParam(params, "organization_id_input");
  requireMember(backend, context, organization);
  return organization;
}

// The row without the keys the reply does not carry.
Json withoutKey(const Json& row, const char* key) {
  // Builds a copy and leaves the stored row as it was. A key the row does not have simply gives an
  // equal copy.
  kit::JsonObjectBuilder out;
  for (const kit::JsonMember& member : row.members()) {
    if (member.key != key) out.set(std::string(member.key), member.value);
  }
  return out.build();
}

// The handlers keep a reference to the backend, so it must outlive them. They read the tables at
// each call, so rows changed after seeding show up in later replies.
void installInventory(FakeBackend& backend) {
  backend.onRpc("get_active_global_inventory_suppliers_for_organization",
                [&backend](const Json& params, const CallContext& context) {
                  const Json& wanted = params["supplier_id_input"];
                  kit::JsonArrayBuilder rows;
                  // The result is dropped on purpose: suppliers are global and have no
                  // organization to filter by, but the caller must still be a member of the one
                  // named.
                  organizationOf(backend, params, context);
                  for (const Json& row : backend.rows("global_inventory_suppliers").elements()) {
                    if (!row["archived_at"].isNull()) continue;
                    // A null supplier_id_input asks for all active suppliers. An id that matches
                    // none, or only an archived one, gives an empty array and not an error.
                    if (!wanted.isNull() && row["id"] != wanted) continue;
                    rows.push(row);
                  }
                  return std::move(rows).build();
                });
  backend.onRpc("get_active_global_inventory_parts_for_organization",
                [&backend](const Json& params, const CallContext& context) {
                  kit::JsonArrayBuilder rows;
                  organizationOf(backend, params, context);
                  for (const Json& row : backend.rows("global_inventory_parts").elements()) {
                    // Only the entry's own archived_at counts. An entry stays on offer whatever
                    // the state of its supplier.
                    if (row["archived_at"].isNull()) rows.push(row);
                  }
                  return std::move(rows).build();
                });
  backend.onRpc("get_inventory_stock_movements_for_organization",
                [&backend](const Json& params, const CallContext& context) {
                  const std::string organization = organizationOf(backend, params, context);
                  kit::JsonArrayBuilder rows;
                  for (const Json& row : backend.rows("inventory_stock_movements").elements()) {
                    // Unlike the two global tables, movements belong to an organization, so this
                    // filter is what keeps one organization's movements out of another's reply.
                    // The column is then dropped, as the caller already named it.
                    if (row["service_company_id"] == Json(organization))
                      rows.push(withoutKey(row, "service_company_id"));
                  }
                  return std::move(rows).build();
                });
}

}  // namespace

// Only hands over the two functions. Nothing is seeded or installed until the holder of the area
// calls them with a backend, as the test does.
LocalArea inventoryArea() {
  return {.name = "inventory", .seed = seedInventory, .install = installInventory};
}

}  // namespace talvaris::localbackend
