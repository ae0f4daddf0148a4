#pragma once

#include "core/Money.h"

#include <QString>
#include <array>
#include <cstdint>

// One plain record per catalog table row, as the in-memory catalog holds it. Members carry
// the column names; alpha columns are texts, short and long columns integers, BCD columns
// doubles (already exact to their decimals), money columns Money.
namespace zxf {

// "COLORSET.DB"
struct ColorRow
{
    QString Color;
    QString Name;
};

// "Currency.DB"
struct CurrencyRow
{
    QString Name;
    QString Nominative;
    QString Genitive;
    QString GenitivePlural;
    int Gender = 0;
    int Dec = 0;
    int ID = 0;
    double Value = 0; // exchange rate, four decimals
    QString DecNominative;
    QString DecGenitive;
    QString DecGenitivePlural;
    int DecGender = 0;
};

// "PriceGrp.DB"
struct PriceGroupRow
{
    QString Name;
    std::array<double, 10> Reduce{}; // Reduce_1 .. Reduce_10, percentages with two decimals
    int GroupID = 0;
};

// "SysList.DB"
struct SystemRow
{
    QString ID;
    int Group = 0;
    QString Name;
    QString ShortName;
    int Use = 0;
    int CommonGrp = 0;
    QString BaseColor;
};

// "SysColor.db"
struct SystemColorRow
{
    QString ID;
    QString System;
    QString Article;
};

// "SysProp.DB"
struct PropertyValueRow
{
    int ID = 0;
    QString GroupName;
    QString ValueName;
    int Printable = 0;
    int Use = 0;
    QString PrintName;
};

// "SysProf.DB"
struct StrikerSystemRow
{
    QString SchlSysID;
    QString FurnSysID;
    QString Name;
};

// "Catalog.DB": the columns the program reads; reports reach the others by name.
struct ArticleRow
{
    QString ID;
    int Group = 0;
    QString System;
    QString Article;
    QString ProdArticle;
    QString ProdArticle2;
    QString ProdArticle3;
    int UseArticle = 0;
    QString Name;
    QString Unit;
    int Integer = 0;
    double MinTrade = 0;
    Money Price;
    int PriceGrp = 0;
    int Currency = 0;
    int Use = 0;
    int CommonUse = 0;
    int Virtual = 0;
};

// "Material.db"
struct MaterialRow
{
    int ID = 0;
    QString Name;
};

// "ParamList.DB"
struct ParamRow
{
    int ID = 0;
    int Group = 0;
    QString Name;
    int FalzLuft = 0;
    int FalzSize = 0;
    int FalzPos = 0;
    double DornMass = 0;
    int OpenType = 0;
    int StulpType = 0;
};

// "FrnComp.DB"
struct ComplectRow
{
    QString ID;
    int Group = 0;
    int SubGroup = 0;
    int Kipp = 0;
    QString Name;
    QString SymmetricID;
    QString MultiSysID;
    int Image = 0;
    int MaxWeight = 0;
    int ScrColor = 0;
    int TFlugelAvailable = 0;
    int Use = 0;
    int CommonGrp = 0;
    int Direct = 0;
    QString Note;
    int Printable = 0;
    QString PrintName;
    QString Alert;
    int PropKey = 0;
    int DispHingeNum = 0;
    int CompectImage = 0;
    int Material = 0;
};

// "FrnSide.DB"
struct ComplectSideRow
{
    QString ID;
    int Side = 0;
    int MinSize = 0;
    int MaxSize = 0;
    double MinAngle = 0;
    double MaxAngle = 0;
    int MinRadius = 0;
    int MaxRadius = 0;
    int FullRadius = 0;
    int HalfRadius = 0;
    int EllipseRadius = 0;
    int OpenMode = 0;
    int RotSide = 0;
    int Handled = 0;
    int HandleDirect = 0;
    int Banded = 0;
    int Drived = 0;
};

// "FrnItem.DB"
struct ElementRow
{
    QString ID;
    QString Name;
    int HasDornMass = 0;
    int HasProfSys = 0;
    int HasColor = 0;
    int HasFalzLuft = 0;
    int HasFalzSize = 0;
    int HasFalzPos = 0;
    int CheckWeight = 0;
    int CheckThickness = 0;
    int CheckProfWidth = 0;
    int CheckStulpType = 0;
    int CheckDirect = 0;
    int Virtual = 0;
    int CommonGrp = 0;
};

// "FrnSet.DB": one element of a set with its installation conditions.
struct SetElementRow
{
    QString ID;
    QString Item;
    int Key = 0;
    int PropKey = 0;
    int Number = 0;
    int Side1No = 0;
    int Side2No = 0;
    int AngleNo = 0;
    int FFBMin = 0;
    int FFBMax = 0;
    int FFHMin = 0;
    int FFHMax = 0;
    int FFL1No = 0;
    int FFL1Min = 0;
    int FFL1Max = 0;
    int FFL2No = 0;
    int FFL2Min = 0;
    int FFL2Max = 0;
    int FFL21No = 0;
    int FFL21Min = 0;
    int FFL21Max = 0;
    int FFL22No = 0;
    int FFL22Min = 0;
    int FFL22Max = 0;
    int FFANo = 0;
    double FFAMin = 0;
    double FFAMax = 0;
    int FFR1No = 0;
    int FFR1Min = 0;
    int FFR1Max = 0;
    int FFR1Type = 0;
    int FFR2No = 0;
    int FFR2Min = 0;
    int FFR2Max = 0;
    int FFR2Type = 0;
    int Condition = 0;
    int ScaleCondition = 0;
    int ScaleStep = 0;
    int ScaleStart = 0;
    int ScaleNum = 0;
    QString ScaleScheme;
    int ColorCondition = 0;
    int DefineHandleHeight = 0;
    int HandleSideNo = 0;
    int StulpType = 0;
    int Required = 0;
    int UseLen = 0;
    QString LenFormula;
    QString Note;
    QString AlertIfNoArt;
    QString AlertIfIgnore;
    int MinLen = 0;
    QString UseIfArt;
    int ItemSideNo = 0;
};

// "FrnArt.DB": one article variant of an element with the limits it fits.
struct ElementArticleRow
{
    QString ID;
    QString CatalogID;
    int Key = 0;
    int FalzLuft = 0;
    int FalzSize = 0;
    int FalzPos = 0;
    double DornMassMin = 0;
    double DornMassMax = 0;
    int HandleMin = 0;
    int HandleMax = 0;
    int HandleHeight = 0;
    double WeightMin = 0;
    double WeightMax = 0;
    int ThicknessMin = 0;
    int ThicknessMax = 0;
    int ProfWidthMin = 0;
    int ProfWidthMax = 0;
    QString ProfSys;
    int FFBMin = 0;
    int FFBMax = 0;
    int FFHMin = 0;
    int FFHMax = 0;
    int FFL1Min = 0;
    int FFL1Max = 0;
    int FFL2Min = 0;
    int FFL2Max = 0;
    double FFAMin = 0;
    double FFAMax = 0;
    int FFR1Min = 0;
    int FFR1Max = 0;
    int FFR2Min = 0;
    int FFR2Max = 0;
    QString Color;
    int StulpType = 0;
    int Direct = 0;
};

// "FrnSchl.DB": a striker-plate element an article requires.
struct StrikerRow
{
    QString CatalogID;
    QString Item;
    int Key = 0;
    int Number = 0;
    int StulpType = 0;
    int PropKey = 0;
    int ItemSideNo = 0;
    QString ItemComplectID;
};

// "FrnDop.DB": an accessory article that belongs to an article.
struct AccessoryRow
{
    QString CatalogID;
    QString AccessoryID;
    int Key = 0;
    int Number = 0;
    int PropKey = 0;
    int StulpType = 0;
    int ItemSideNo = 0;
    QString ItemComplectID;
};

// "FrnAbd.DB": a cover article that belongs to an article in a colour (empty = any colour).
struct CoverRow
{
    QString CatalogID;
    QString Color;
    QString AccessoryID;
    int Number = 0;
    int ItemSideNo = 0;
    QString ItemComplectID;
};

// "FrnProp.db": a property value a row with this property key is valid for.
struct PropertyRow
{
    int ID = 0;
    int PropKey = 0;
    int Default = 0;
};

// "FrnItoI.DB": one part of a composite element.
struct CompositePartRow
{
    QString ID;
    QString Item;
    int PropKey = 0;
    int Number = 0;
    int StulpType = 0;
    int ColorCondition = 0;
    int Required = 0;
    QString AlertIfNoArt;
    QString AlertIfIgnore;
    QString Note;
    int ItemSideNo = 0;
};

} // namespace zxf
