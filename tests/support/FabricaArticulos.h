#pragma once

#include <QString>
#include <QVariantMap>

// What the article windows' tests build on: the tables and columns later
// start steps add to a first-run database, a few rows of the SAT catalogs
// the article editor checks against, and articles, brands, sections and
// locations made in one call.
//
// SAT rows: taxes 001 ISR, 002 IVA, 003 IEPS; factor types Tasa, Cuota,
// Exento; rates IVA Tasa 0.160000 and 0.080000 (transferred), IVA Tasa a
// range up to 0.16 (withheld), ISR Tasa 0.100000 (withheld); objects of tax
// 01, 02, 03; product key 01010101 and unit key H87.
bool PrepararArticulos();

// Inserts an article with the code and the description ("ARTICULO " + code
// when empty) and returns its ID, or 0 when the insert failed. 'otros' sets
// further columns of ARTICULOS by name (bound, not spliced).
qint32 crearArticulo(const QString &codigo, const QString &descripcion = {}, const QVariantMap &otros = {});

// A tax row of the article.
bool crearImpuestoArticulo(qint32 id, int partida, const QString &tipo, const QString &impuesto,
                           const QString &tasa, const QString &factor = QStringLiteral("Tasa"));

bool crearMarca(int clave, const QString &descripcion);
bool crearSeccion(int clave, const QString &descripcion);
bool crearUbicacion(int clave, const QString &descripcion, int almacen = 1);
