/*
 * Extends the counter sale's world in place after DatosMostrador::Preparar succeeds: it adds
 * customers by direct SQL, rewrites both branches' details, adds warehouse 3 under branch S9,
 * which has no branch row, and replaces every user with three logins. Cliente resolves a customer
 * name to an ID.
 */
#include "DatosVentanaMostrador.h"

#include "BaseDePrueba.h"
#include "DatosMostrador.h"

using namespace Qt::StringLiterals;

namespace DatosVentanaMostrador {

bool Preparar(BaseDePrueba &base, const QString &motor)
{
    if (!DatosMostrador::Preparar(base, motor))
        return false;
    // A default QVariant is bound as NULL, giving one customer with no price level. The repeated
    // O'HARA entry inserts two rows with the same name, and each address is "Calle " plus the
    // name.
    const QVariant nulo;
    for (const auto &[nombre, nivel] :
         std::initializer_list<std::pair<QString, QVariant>>{{u"PUBLICO EN GENERAL"_s, 1},
                                                             {u"publico en general"_s, 1},
                                                             {u"O'HARA"_s, 3},
                                                             {u"O'HARA"_s, 3},
                                                             {u"NIVEL CERO"_s, 0},
                                                             {u"NIVEL NULO"_s, nulo},
                                                             {u"NIVEL SIETE"_s, 7}})
        if (!Ejecutar(
                u"INSERT INTO CLIENTES (CONTRIBUYENTE, RFC, TIPOPRECIO, DIRECCION) VALUES (?, ?, ?, ?)"_s,
                QVariantList{nombre, u"XAXX010101000"_s, nivel, QString(u"Calle "_s + nombre)}))
            return false;
    // The updates and inserts are joined by &&, so later ones are skipped after a failure.
    return Ejecutar(u"UPDATE SUCURSALES SET DESCRIPCION = 'Matriz Centro', CIUDAD = 'Monterrey', "
                    u"ESTADO = 'Nuevo León', REGIMEN = '601' WHERE SUCURSAL = 'S1'"_s) &&
           Ejecutar(u"UPDATE SUCURSALES SET DESCRIPCION = 'Norte', CIUDAD = 'Saltillo', ESTADO = 'Coahuila', "
                    u"REGIMEN = '612' WHERE SUCURSAL = 'S2'"_s) &&
           Ejecutar(
               u"INSERT INTO ALMACENES (SUCURSAL, ALMACEN, DESCRIPCION) VALUES ('S9', '3', 'Huerfano')"_s) &&
           Ejecutar(u"DELETE FROM USUARIOS"_s) &&
           Ejecutar(u"INSERT INTO USUARIOS (LOGIN, NOMBRE, ALMACEN) VALUES ('CAJERO', 'Ana Cajera', 1), "
                    u"('SINALMACEN', 'Sin Almacen', NULL), ('SINSUCURSAL', 'Sin Sucursal', 3)"_s);
}

// MIN(ID) picks the lowest ID among same-named rows. With no match MIN gives NULL, and toInt turns
// it into 0.
qint32 Cliente(const QString &nombre)
{
    return Valor(u"SELECT MIN(ID) FROM CLIENTES WHERE CONTRIBUYENTE = ?"_s, {nombre}).toInt();
}

} // namespace DatosVentanaMostrador
