/****************************************************************************
** Meta object code from reading C++ file 'databasemanager.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../app/databasemanager.h"
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'databasemanager.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Makes 79 public methods of DatabaseManager callable by name or number at run time, as QML does.
// A string pool stores the names, an integer table describes the methods, and staticMetaObject
// combines them with the C++ types and the dispatcher. An invocation passes through qt_metacall,
// where QObject takes its own ids first, then qt_static_metacall unpacks the arguments, calls the
// method and moves the result into the caller's storage. Methods with default arguments occupy
// several consecutive ids. Table rows, type list and switch cases share one order and must be
// changed together.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
// A single block with the offset table first and the texts directly after it. Strings are known
// elsewhere by their number, so adding one in the middle shifts the number of all later ones and
// with them the name columns of the integer table.
struct qt_meta_stringdata_DatabaseManager_t {
    // 111 strings, two entries each: an offset and a length without the NUL. The 222 uints occupy
    // 888 bytes, which is where the text starts.
    uint offsetsAndSizes[222];
    // The class name, 15 characters plus NUL. It is string 0, the classname entry of the integer
    // table, and the text qt_metacast compares with.
    char stringdata0[16];
    char stringdata1[9];
    // Just a NUL, so string 2 has length 0. The tag column of the method rows points here.
    char stringdata2[1];
    char stringdata3[9];
    // One string for two method rows: the form with so_ativos and the form without it share this
    // name and differ in their argument count.
    char stringdata4[11];
    char stringdata5[10];
    char stringdata6[24];
    char stringdata7[8];
    char stringdata8[17];
    // Parameter name of both caminhoImagemQml and gestaoSalvarFamiliaQml. Names are stored once
    // per distinct text, so editing it for one method changes it for the other as well.
    char stringdata9[5];
    char stringdata10[24];
    char stringdata11[8];
    // Not the same string as operadorId, number 20. The two spellings follow the parameter names
    // of different methods: the two permission checks use operadorId, while the account, sale and
    // till methods use this one.
    char stringdata12[12];
    char stringdata13[18];
    char stringdata14[9];
    char stringdata15[6];
    char stringdata16[6];
    char stringdata17[14];
    char stringdata18[4];
    char stringdata19[30];
    char stringdata20[11];
    char stringdata21[22];
    // Names the first argument of tQml, configBool, configStr and configSet, and the second of
    // operadorPodePermissao.
    char stringdata22[6];
    char stringdata23[5];
    char stringdata24[5];
    char stringdata25[15];
    char stringdata26[9];
    char stringdata27[20];
    // Shared by seven method rows, ids 16 to 22, which take from ten down to four arguments.
    char stringdata28[21];
    char stringdata29[11];
    char stringdata30[13];
    char stringdata31[8];
    char stringdata32[13];
    char stringdata33[7];
    char stringdata34[11];
    char stringdata35[11];
    char stringdata36[20];
    char stringdata37[10];
    char stringdata38[16];
    char stringdata39[18];
    char stringdata40[14];
    char stringdata41[6];
    char stringdata42[15];
    // The last parameter of the till and report methods that have it, and the one their shorter
    // forms leave out. It also names the sole argument of the longer numeracaoLocalInfo.
    char stringdata43[6];
    char stringdata44[15];
    char stringdata45[14];
    char stringdata46[6];
    char stringdata47[15];
    char stringdata48[13];
    char stringdata49[12];
    char stringdata50[18];
    char stringdata51[5];
    // A name carries no type: string 52 is a double in caixaMovimentoQml and a QString in
    // configSet. The types are kept in the parameter blocks.
    char stringdata52[6];
    char stringdata53[7];
    char stringdata54[31];
    char stringdata55[9];
    char stringdata56[13];
    char stringdata57[28];
    char stringdata58[10];
    char stringdata59[11];
    char stringdata60[14];
    char stringdata61[10];
    char stringdata62[32];
    char stringdata63[10];
    char stringdata64[19];
    char stringdata65[3];
    char stringdata66[4];
    char stringdata67[25];
    char stringdata68[17];
    char stringdata69[8];
    char stringdata70[6];
    char stringdata71[11];
    // The fallback argument of both configBool and configStr, a bool in the first and a QString in
    // the second.
    char stringdata72[4];
    char stringdata73[10];
    char stringdata74[10];
    char stringdata75[20];
    char stringdata76[23];
    char stringdata77[7];
    char stringdata78[23];
    char stringdata79[7];
    char stringdata80[9];
    char stringdata81[12];
    char stringdata82[20];
    char stringdata83[17];
    char stringdata84[17];
    char stringdata85[18];
    char stringdata86[19];
    char stringdata87[23];
    char stringdata88[22];
    char stringdata89[6];
    char stringdata90[24];
    // Used for the int argument of the gestao methods that save or delete by number, and for the
    // first argument of guardarSerieAtQml.
    char stringdata91[3];
    char stringdata92[23];
    char stringdata93[4];
    char stringdata94[25];
    char stringdata95[21];
    char stringdata96[26];
    char stringdata97[10];
    char stringdata98[28];
    char stringdata99[12];
    char stringdata100[21];
    char stringdata101[23];
    char stringdata102[23];
    char stringdata103[16];
    char stringdata104[19];
    char stringdata105[18];
    char stringdata106[18];
    char stringdata107[13];
    char stringdata108[6];
    char stringdata109[26];
    // The last string starts at text position 1532 and takes 24 bytes, so the text is 1556 bytes
    // long and the whole struct 888 + 1556 = 2444.
    char stringdata110[24];
};
// Converts a position in the text to one from the struct start by adding the 888 bytes of the
// offset table. "mesasQml" at 16 becomes 904 with length 8. The macro yields two values, offset
// and length, and so fills two array entries.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_DatabaseManager_t::offsetsAndSizes) + ofs), len 
// The pairs and the literals below them describe the same strings in the same order. An offset is
// the previous offset plus the previous length plus one for the NUL: 16 + 8 + 1 = 25 for the empty
// string, then 25 + 0 + 1 = 26 for "familias". A changed name therefore needs a new length, new
// offsets for all that follow, and a new array size in the struct.
Q_CONSTINIT static const qt_meta_stringdata_DatabaseManager_t qt_meta_stringdata_DatabaseManager = {
    {
        QT_MOC_LITERAL(0, 15),  // "DatabaseManager"
        QT_MOC_LITERAL(16, 8),  // "mesasQml"
        QT_MOC_LITERAL(25, 0),  // ""
        QT_MOC_LITERAL(26, 8),  // "familias"
        QT_MOC_LITERAL(35, 10),  // "artigosQml"
        QT_MOC_LITERAL(46, 9),  // "so_ativos"
        QT_MOC_LITERAL(56, 23),  // "casasDecimaisUnidadeQml"
        QT_MOC_LITERAL(80, 7),  // "unidade"
        QT_MOC_LITERAL(88, 16),  // "caminhoImagemQml"
        QT_MOC_LITERAL(105, 4),  // "nome"
        QT_MOC_LITERAL(110, 23),  // "contaAbrirOuCarregarQml"
        QT_MOC_LITERAL(134, 7),  // "mesa_id"
        QT_MOC_LITERAL(142, 11),  // "operador_id"
        QT_MOC_LITERAL(154, 17),  // "atualizarContaQml"
        QT_MOC_LITERAL(172, 8),  // "conta_id"
        QT_MOC_LITERAL(181, 5),  // "itens"
        QT_MOC_LITERAL(187, 5),  // "total"
        QT_MOC_LITERAL(193, 13),  // "autenticarQml"
        QT_MOC_LITERAL(207, 3),  // "pin"
        QT_MOC_LITERAL(211, 29),  // "operadorPodeGerirUtilizadores"
        QT_MOC_LITERAL(241, 10),  // "operadorId"
        QT_MOC_LITERAL(252, 21),  // "operadorPodePermissao"
        QT_MOC_LITERAL(274, 5),  // "chave"
        QT_MOC_LITERAL(280, 4),  // "tQml"
        QT_MOC_LITERAL(285, 4),  // "vars"
        QT_MOC_LITERAL(290, 14),  // "linguaAtualQml"
        QT_MOC_LITERAL(305, 8),  // "marcaQml"
        QT_MOC_LITERAL(314, 19),  // "presetsNumerarioQml"
        QT_MOC_LITERAL(334, 20),  // "registarVendaRealQml"
        QT_MOC_LITERAL(355, 10),  // "pagamentos"
        QT_MOC_LITERAL(366, 12),  // "consulta_ids"
        QT_MOC_LITERAL(379, 7),  // "nome_cf"
        QT_MOC_LITERAL(387, 12),  // "contribuinte"
        QT_MOC_LITERAL(400, 6),  // "morada"
        QT_MOC_LITERAL(407, 10),  // "cod_postal"
        QT_MOC_LITERAL(418, 10),  // "localidade"
        QT_MOC_LITERAL(429, 19),  // "registarConsultaQml"
        QT_MOC_LITERAL(449, 9),  // "mesa_nome"
        QT_MOC_LITERAL(459, 15),  // "conta_aberta_id"
        QT_MOC_LITERAL(475, 17),  // "prepararReciboQml"
        QT_MOC_LITERAL(493, 13),  // "operador_nome"
        QT_MOC_LITERAL(507, 5),  // "venda"
        QT_MOC_LITERAL(513, 14),  // "caixaAbertaQml"
        QT_MOC_LITERAL(528, 5),  // "posto"
        QT_MOC_LITERAL(534, 14),  // "caixaEstadoQml"
        QT_MOC_LITERAL(549, 13),  // "caixaAbrirQml"
        QT_MOC_LITERAL(563, 5),  // "fundo"
        QT_MOC_LITERAL(569, 14),  // "caixaFecharQml"
        QT_MOC_LITERAL(584, 12),  // "saldoContado"
        QT_MOC_LITERAL(597, 11),  // "comContagem"
        QT_MOC_LITERAL(609, 17),  // "caixaMovimentoQml"
        QT_MOC_LITERAL(627, 4),  // "tipo"
        QT_MOC_LITERAL(632, 5),  // "valor"
        QT_MOC_LITERAL(638, 6),  // "motivo"
        QT_MOC_LITERAL(645, 30),  // "prepararCaixaReciboAberturaQml"
        QT_MOC_LITERAL(676, 8),  // "sessaoId"
        QT_MOC_LITERAL(685, 12),  // "operadorNome"
        QT_MOC_LITERAL(698, 27),  // "prepararCaixaReciboFechoQml"
        QT_MOC_LITERAL(726, 9),  // "abertaPor"
        QT_MOC_LITERAL(736, 10),  // "fechadaPor"
        QT_MOC_LITERAL(747, 13),  // "saldoEsperado"
        QT_MOC_LITERAL(761, 9),  // "diferenca"
        QT_MOC_LITERAL(771, 31),  // "prepararCaixaReciboMovimentoQml"
        QT_MOC_LITERAL(803, 9),  // "saldoApos"
        QT_MOC_LITERAL(813, 18),  // "relatorioVendasQml"
        QT_MOC_LITERAL(832, 2),  // "de"
        QT_MOC_LITERAL(835, 3),  // "ate"
        QT_MOC_LITERAL(839, 24),  // "relatorioVendasDiarioQml"
        QT_MOC_LITERAL(864, 16),  // "imprimirTextoQml"
        QT_MOC_LITERAL(881, 7),  // "destino"
        QT_MOC_LITERAL(889, 5),  // "texto"
        QT_MOC_LITERAL(895, 10),  // "configBool"
        QT_MOC_LITERAL(906, 3),  // "def"
        QT_MOC_LITERAL(910, 9),  // "configStr"
        QT_MOC_LITERAL(920, 9),  // "configSet"
        QT_MOC_LITERAL(930, 19),  // "moduloFiscalInfoQml"
        QT_MOC_LITERAL(950, 22),  // "definirModuloFiscalQml"
        QT_MOC_LITERAL(973, 6),  // "modulo"
        QT_MOC_LITERAL(980, 22),  // "definirIdiomaGlobalQml"
        QT_MOC_LITERAL(1003, 6),  // "codigo"
        QT_MOC_LITERAL(1010, 8),  // "moedaQml"
        QT_MOC_LITERAL(1019, 11),  // "moedaSufQml"
        QT_MOC_LITERAL(1031, 19),  // "taxaIvaPorCodigoQml"
        QT_MOC_LITERAL(1051, 16),  // "categoriasIvaQml"
        QT_MOC_LITERAL(1068, 16),  // "gestaoArtigosQml"
        QT_MOC_LITERAL(1085, 17),  // "gestaoFamiliasQml"
        QT_MOC_LITERAL(1103, 18),  // "familiasSimplesQml"
        QT_MOC_LITERAL(1122, 22),  // "proximoCodigoArtigoQml"
        QT_MOC_LITERAL(1145, 21),  // "gestaoSalvarArtigoQml"
        QT_MOC_LITERAL(1167, 5),  // "dados"
        QT_MOC_LITERAL(1173, 23),  // "gestaoEliminarArtigoQml"
        QT_MOC_LITERAL(1197, 2),  // "id"
        QT_MOC_LITERAL(1200, 22),  // "gestaoSalvarFamiliaQml"
        QT_MOC_LITERAL(1223, 3),  // "cor"
        QT_MOC_LITERAL(1227, 24),  // "gestaoEliminarFamiliaQml"
        QT_MOC_LITERAL(1252, 20),  // "gestaoComentariosQml"
        QT_MOC_LITERAL(1273, 25),  // "gestaoSalvarComentarioQml"
        QT_MOC_LITERAL(1299, 9),  // "descricao"
        QT_MOC_LITERAL(1309, 27),  // "gestaoEliminarComentarioQml"
        QT_MOC_LITERAL(1337, 11),  // "taxasIvaQml"
        QT_MOC_LITERAL(1349, 20),  // "comandaEnviadaLimpar"
        QT_MOC_LITERAL(1370, 22),  // "enviarComandaSeccaoQml"
        QT_MOC_LITERAL(1393, 22),  // "enviarComandaBalcaoQml"
        QT_MOC_LITERAL(1416, 15),  // "serieLetraAtual"
        QT_MOC_LITERAL(1432, 18),  // "numeracaoLocalInfo"
        QT_MOC_LITERAL(1451, 17),  // "listarSeriesAtQml"
        QT_MOC_LITERAL(1469, 17),  // "guardarSerieAtQml"
        QT_MOC_LITERAL(1487, 12),  // "codValidacao"
        QT_MOC_LITERAL(1500, 5),  // "ativa"
        QT_MOC_LITERAL(1506, 25),  // "atCredenciaisConfiguradas"
        QT_MOC_LITERAL(1532, 23)   // "atUtilizadorConfigurado"
    },
    "DatabaseManager",
    "mesasQml",
    "",
    "familias",
    "artigosQml",
    "so_ativos",
    "casasDecimaisUnidadeQml",
    "unidade",
    "caminhoImagemQml",
    "nome",
    "contaAbrirOuCarregarQml",
    "mesa_id",
    "operador_id",
    "atualizarContaQml",
    "conta_id",
    "itens",
    "total",
    "autenticarQml",
    "pin",
    "operadorPodeGerirUtilizadores",
    "operadorId",
    "operadorPodePermissao",
    "chave",
    "tQml",
    "vars",
    "linguaAtualQml",
    "marcaQml",
    "presetsNumerarioQml",
    "registarVendaRealQml",
    "pagamentos",
    "consulta_ids",
    "nome_cf",
    "contribuinte",
    "morada",
    "cod_postal",
    "localidade",
    "registarConsultaQml",
    "mesa_nome",
    "conta_aberta_id",
    "prepararReciboQml",
    "operador_nome",
    "venda",
    "caixaAbertaQml",
    "posto",
    "caixaEstadoQml",
    "caixaAbrirQml",
    "fundo",
    "caixaFecharQml",
    "saldoContado",
    "comContagem",
    "caixaMovimentoQml",
    "tipo",
    "valor",
    "motivo",
    "prepararCaixaReciboAberturaQml",
    "sessaoId",
    "operadorNome",
    "prepararCaixaReciboFechoQml",
    "abertaPor",
    "fechadaPor",
    "saldoEsperado",
    "diferenca",
    "prepararCaixaReciboMovimentoQml",
    "saldoApos",
    "relatorioVendasQml",
    "de",
    "ate",
    "relatorioVendasDiarioQml",
    "imprimirTextoQml",
    "destino",
    "texto",
    "configBool",
    "def",
    "configStr",
    "configSet",
    "moduloFiscalInfoQml",
    "definirModuloFiscalQml",
    "modulo",
    "definirIdiomaGlobalQml",
    "codigo",
    "moedaQml",
    "moedaSufQml",
    "taxaIvaPorCodigoQml",
    "categoriasIvaQml",
    "gestaoArtigosQml",
    "gestaoFamiliasQml",
    "familiasSimplesQml",
    "proximoCodigoArtigoQml",
    "gestaoSalvarArtigoQml",
    "dados",
    "gestaoEliminarArtigoQml",
    "id",
    "gestaoSalvarFamiliaQml",
    "cor",
    "gestaoEliminarFamiliaQml",
    "gestaoComentariosQml",
    "gestaoSalvarComentarioQml",
    "descricao",
    "gestaoEliminarComentarioQml",
    "taxasIvaQml",
    "comandaEnviadaLimpar",
    "enviarComandaSeccaoQml",
    "enviarComandaBalcaoQml",
    "serieLetraAtual",
    "numeracaoLocalInfo",
    "listarSeriesAtQml",
    "guardarSerieAtQml",
    "codValidacao",
    "ativa",
    "atCredenciaisConfiguradas",
    "atUtilizadorConfigurado"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// The 14 header entries and 79 rows of six give 14 + 474 = 488, the start of the parameter blocks.
// A method with n arguments uses 1 + 2n entries there: the return type, n types, n name indexes.
// The row of method id starts at 14 + 6 * id. Flag 0x02 means public; 0x22 adds 0x20 for a clone,
// an entry for the same method with trailing default arguments left out. There are 20 clones, so
// the 79 rows describe 59 names.
Q_CONSTINIT static const uint qt_meta_data_DatabaseManager[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
      79,   14, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       0,       // signalCount

 // methods: name, argc, parameters, tag, flags, initial metatype offsets
       1,    0,  488,    2, 0x02,    1 /* Public */,
       3,    0,  489,    2, 0x02,    2 /* Public */,
       4,    1,  490,    2, 0x02,    3 /* Public */,
       4,    0,  493,    2, 0x22,    5 /* Public | MethodCloned */,
       6,    1,  494,    2, 0x02,    6 /* Public */,
       8,    1,  497,    2, 0x02,    8 /* Public */,
      10,    2,  500,    2, 0x02,   10 /* Public */,
      13,    3,  505,    2, 0x02,   13 /* Public */,
      17,    1,  512,    2, 0x02,   17 /* Public */,
      19,    1,  515,    2, 0x02,   19 /* Public */,
      21,    2,  518,    2, 0x02,   21 /* Public */,
      23,    2,  523,    2, 0x02,   24 /* Public */,
      23,    1,  528,    2, 0x22,   27 /* Public | MethodCloned */,
      25,    0,  531,    2, 0x02,   29 /* Public */,
      26,    0,  532,    2, 0x02,   30 /* Public */,
      27,    0,  533,    2, 0x02,   31 /* Public */,
      28,   10,  534,    2, 0x02,   32 /* Public */,
      28,    9,  555,    2, 0x22,   43 /* Public | MethodCloned */,
      28,    8,  574,    2, 0x22,   53 /* Public | MethodCloned */,
      28,    7,  591,    2, 0x22,   62 /* Public | MethodCloned */,
      28,    6,  606,    2, 0x22,   70 /* Public | MethodCloned */,
      28,    5,  619,    2, 0x22,   77 /* Public | MethodCloned */,
      28,    4,  630,    2, 0x22,   83 /* Public | MethodCloned */,
      36,    5,  639,    2, 0x02,   88 /* Public */,
      36,    4,  650,    2, 0x22,   94 /* Public | MethodCloned */,
      39,    5,  659,    2, 0x02,   99 /* Public */,
      42,    1,  670,    2, 0x02,  105 /* Public */,
      42,    0,  673,    2, 0x22,  107 /* Public | MethodCloned */,
      44,    1,  674,    2, 0x02,  108 /* Public */,
      44,    0,  677,    2, 0x22,  110 /* Public | MethodCloned */,
      45,    3,  678,    2, 0x02,  111 /* Public */,
      45,    2,  685,    2, 0x22,  115 /* Public | MethodCloned */,
      47,    4,  690,    2, 0x02,  118 /* Public */,
      47,    3,  699,    2, 0x22,  123 /* Public | MethodCloned */,
      50,    5,  706,    2, 0x02,  127 /* Public */,
      50,    4,  717,    2, 0x22,  133 /* Public | MethodCloned */,
      54,    3,  726,    2, 0x02,  138 /* Public */,
      57,    8,  733,    2, 0x02,  142 /* Public */,
      57,    7,  750,    2, 0x22,  151 /* Public | MethodCloned */,
      62,    6,  765,    2, 0x02,  159 /* Public */,
      64,    3,  778,    2, 0x02,  166 /* Public */,
      64,    2,  785,    2, 0x22,  170 /* Public | MethodCloned */,
      67,    3,  790,    2, 0x02,  173 /* Public */,
      67,    2,  797,    2, 0x22,  177 /* Public | MethodCloned */,
      68,    2,  802,    2, 0x02,  180 /* Public */,
      71,    2,  807,    2, 0x02,  183 /* Public */,
      71,    1,  812,    2, 0x22,  186 /* Public | MethodCloned */,
      73,    2,  815,    2, 0x02,  188 /* Public */,
      73,    1,  820,    2, 0x22,  191 /* Public | MethodCloned */,
      74,    2,  823,    2, 0x02,  193 /* Public */,
      75,    0,  828,    2, 0x02,  196 /* Public */,
      76,    1,  829,    2, 0x02,  197 /* Public */,
      78,    1,  832,    2, 0x02,  199 /* Public */,
      80,    0,  835,    2, 0x02,  201 /* Public */,
      81,    0,  836,    2, 0x02,  202 /* Public */,
      82,    1,  837,    2, 0x02,  203 /* Public */,
      83,    0,  840,    2, 0x02,  205 /* Public */,
      84,    0,  841,    2, 0x02,  206 /* Public */,
      85,    0,  842,    2, 0x02,  207 /* Public */,
      86,    0,  843,    2, 0x02,  208 /* Public */,
      87,    0,  844,    2, 0x02,  209 /* Public */,
      88,    1,  845,    2, 0x02,  210 /* Public */,
      90,    1,  848,    2, 0x02,  212 /* Public */,
      92,    3,  851,    2, 0x02,  214 /* Public */,
      94,    1,  858,    2, 0x02,  218 /* Public */,
      95,    0,  861,    2, 0x02,  220 /* Public */,
      96,    2,  862,    2, 0x02,  221 /* Public */,
      98,    1,  867,    2, 0x02,  224 /* Public */,
      99,    0,  870,    2, 0x02,  226 /* Public */,
     100,    1,  871,    2, 0x02,  227 /* Public */,
     101,    5,  874,    2, 0x02,  229 /* Public */,
     102,    3,  885,    2, 0x02,  235 /* Public */,
     103,    0,  892,    2, 0x02,  239 /* Public */,
     104,    1,  893,    2, 0x02,  240 /* Public */,
     104,    0,  896,    2, 0x22,  242 /* Public | MethodCloned */,
     105,    0,  897,    2, 0x02,  243 /* Public */,
     106,    3,  898,    2, 0x02,  244 /* Public */,
     109,    0,  905,    2, 0x02,  248 /* Public */,
     110,    0,  906,    2, 0x02,  249 /* Public */,

 // methods: parameters
    QMetaType::QVariantList,
    QMetaType::QVariantList,
    QMetaType::QVariantList, QMetaType::Bool,    5,
    QMetaType::QVariantList,
    QMetaType::Int, QMetaType::QString,    7,
    QMetaType::QString, QMetaType::QString,    9,
    QMetaType::QVariantMap, QMetaType::Int, QMetaType::Int,   11,   12,
    QMetaType::Bool, QMetaType::Int, QMetaType::QVariantList, QMetaType::Double,   14,   15,   16,
    QMetaType::QVariantMap, QMetaType::QString,   18,
    QMetaType::Bool, QMetaType::Int,   20,
    QMetaType::Bool, QMetaType::Int, QMetaType::QString,   20,   22,
    QMetaType::QString, QMetaType::QString, QMetaType::QVariantMap,   22,   24,
    QMetaType::QString, QMetaType::QString,   22,
    QMetaType::QString,
    QMetaType::QString,
    QMetaType::QVariantList,
    QMetaType::QVariantMap, QMetaType::Int, QMetaType::QVariantList, QMetaType::QVariantList, QMetaType::Int, QMetaType::QVariantList, QMetaType::QString, QMetaType::QString, QMetaType::QString, QMetaType::QString, QMetaType::QString,   14,   15,   29,   12,   30,   31,   32,   33,   34,   35,
    QMetaType::QVariantMap, QMetaType::Int, QMetaType::QVariantList, QMetaType::QVariantList, QMetaType::Int, QMetaType::QVariantList, QMetaType::QString, QMetaType::QString, QMetaType::QString, QMetaType::QString,   14,   15,   29,   12,   30,   31,   32,   33,   34,
    QMetaType::QVariantMap, QMetaType::Int, QMetaType::QVariantList, QMetaType::QVariantList, QMetaType::Int, QMetaType::QVariantList, QMetaType::QString, QMetaType::QString, QMetaType::QString,   14,   15,   29,   12,   30,   31,   32,   33,
    QMetaType::QVariantMap, QMetaType::Int, QMetaType::QVariantList, QMetaType::QVariantList, QMetaType::Int, QMetaType::QVariantList, QMetaType::QString, QMetaType::QString,   14,   15,   29,   12,   30,   31,   32,
    QMetaType::QVariantMap, QMetaType::Int, QMetaType::QVariantList, QMetaType::QVariantList, QMetaType::Int, QMetaType::QVariantList, QMetaType::QString,   14,   15,   29,   12,   30,   31,
    QMetaType::QVariantMap, QMetaType::Int, QMetaType::QVariantList, QMetaType::QVariantList, QMetaType::Int, QMetaType::QVariantList,   14,   15,   29,   12,   30,
    QMetaType::QVariantMap, QMetaType::Int, QMetaType::QVariantList, QMetaType::QVariantList, QMetaType::Int,   14,   15,   29,   12,
    QMetaType::QVariantMap, QMetaType::Int, QMetaType::QString, QMetaType::Int, QMetaType::QVariantList, QMetaType::Int,   11,   37,   12,   15,   38,
    QMetaType::QVariantMap, QMetaType::Int, QMetaType::QString, QMetaType::Int, QMetaType::QVariantList,   11,   37,   12,   15,
    QMetaType::QVariantMap, QMetaType::QString, QMetaType::QString, QMetaType::QVariantList, QMetaType::QVariantList, QMetaType::QVariantMap,   37,   40,   15,   29,   41,
    QMetaType::Bool, QMetaType::Int,   43,
    QMetaType::Bool,
    QMetaType::QVariantMap, QMetaType::Int,   43,
    QMetaType::QVariantMap,
    QMetaType::QVariantMap, QMetaType::Int, QMetaType::Double, QMetaType::Int,   12,   46,   43,
    QMetaType::QVariantMap, QMetaType::Int, QMetaType::Double,   12,   46,
    QMetaType::QVariantMap, QMetaType::Int, QMetaType::Double, QMetaType::Bool, QMetaType::Int,   12,   48,   49,   43,
    QMetaType::QVariantMap, QMetaType::Int, QMetaType::Double, QMetaType::Bool,   12,   48,   49,
    QMetaType::QVariantMap, QMetaType::Int, QMetaType::QString, QMetaType::Double, QMetaType::QString, QMetaType::Int,   12,   51,   52,   53,   43,
    QMetaType::QVariantMap, QMetaType::Int, QMetaType::QString, QMetaType::Double, QMetaType::QString,   12,   51,   52,   53,
    QMetaType::QVariantMap, QMetaType::Int, QMetaType::QString, QMetaType::Double,   55,   56,   46,
    QMetaType::QVariantMap, QMetaType::Int, QMetaType::QString, QMetaType::QString, QMetaType::Double, QMetaType::Bool, QMetaType::Double, QMetaType::Double, QMetaType::Int,   55,   58,   59,   60,   49,   48,   61,   43,
    QMetaType::QVariantMap, QMetaType::Int, QMetaType::QString, QMetaType::QString, QMetaType::Double, QMetaType::Bool, QMetaType::Double, QMetaType::Double,   55,   58,   59,   60,   49,   48,   61,
    QMetaType::QVariantMap, QMetaType::Int, QMetaType::QString, QMetaType::QString, QMetaType::Double, QMetaType::QString, QMetaType::Double,   55,   51,   56,   52,   53,   63,
    QMetaType::QVariantMap, QMetaType::QString, QMetaType::QString, QMetaType::Int,   65,   66,   43,
    QMetaType::QVariantMap, QMetaType::QString, QMetaType::QString,   65,   66,
    QMetaType::QVariantList, QMetaType::QString, QMetaType::QString, QMetaType::Int,   65,   66,   43,
    QMetaType::QVariantList, QMetaType::QString, QMetaType::QString,   65,   66,
    QMetaType::QVariantMap, QMetaType::QString, QMetaType::QString,   69,   70,
    QMetaType::Bool, QMetaType::QString, QMetaType::Bool,   22,   72,
    QMetaType::Bool, QMetaType::QString,   22,
    QMetaType::QString, QMetaType::QString, QMetaType::QString,   22,   72,
    QMetaType::QString, QMetaType::QString,   22,
    QMetaType::Bool, QMetaType::QString, QMetaType::QString,   22,   52,
    QMetaType::QVariantMap,
    QMetaType::QVariantMap, QMetaType::QString,   77,
    QMetaType::Bool, QMetaType::QString,   79,
    QMetaType::QString,
    QMetaType::QString,
    QMetaType::Double, QMetaType::QString,   79,
    QMetaType::QVariantList,
    QMetaType::QVariantList,
    QMetaType::QVariantList,
    QMetaType::QVariantList,
    QMetaType::QString,
    QMetaType::QVariantMap, QMetaType::QVariantMap,   89,
    QMetaType::Bool, QMetaType::Int,   91,
    QMetaType::QVariantMap, QMetaType::Int, QMetaType::QString, QMetaType::QString,   91,    9,   93,
    QMetaType::Bool, QMetaType::Int,   91,
    QMetaType::QVariantList,
    QMetaType::QVariantMap, QMetaType::Int, QMetaType::QString,   91,   97,
    QMetaType::Bool, QMetaType::Int,   91,
    QMetaType::QVariantList,
    QMetaType::Void, QMetaType::Int,   11,
    QMetaType::QVariantMap, QMetaType::Int, QMetaType::QString, QMetaType::Int, QMetaType::QString, QMetaType::QVariantList,   11,   37,   12,   40,   15,
    QMetaType::QVariantMap, QMetaType::QString, QMetaType::QString, QMetaType::QVariantList,   37,   40,   15,
    QMetaType::QString,
    QMetaType::QVariantMap, QMetaType::Int,   43,
    QMetaType::QVariantMap,
    QMetaType::QVariantList,
    QMetaType::QVariantMap, QMetaType::Int, QMetaType::QString, QMetaType::Bool,   91,  107,  108,
    QMetaType::Bool,
    QMetaType::QString,

       0        // eod
};

// Joins the tables and the dispatcher, with QObject as the parent for lookups that fail here. The
// type list has 250 entries: the class at 0, then a return type and the argument types for each
// row in turn. The last column of a row is its start in this list, so artigosQml(bool) with 3
// finds its return type at 3 and its bool at 4. Clones repeat their types, since their argument
// count differs. The true_type on the first entry demands that DatabaseManager be a complete type;
// the false_type on the others does not.
Q_CONSTINIT const QMetaObject DatabaseManager::staticMetaObject = { {
    QMetaObject::SuperData::link<QObject::staticMetaObject>(),
    qt_meta_stringdata_DatabaseManager.offsetsAndSizes,
    qt_meta_data_DatabaseManager,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_DatabaseManager_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<DatabaseManager, std::true_type>,
        // method 'mesasQml'
        QtPrivate::TypeAndForceComplete<QVariantList, std::false_type>,
        // method 'familias'
        QtPrivate::TypeAndForceComplete<QVariantList, std::false_type>,
        // method 'artigosQml'
        QtPrivate::TypeAndForceComplete<QVariantList, std::false_type>,
        QtPrivate::TypeAndForceComplete<bool, std::false_type>,
        // method 'artigosQml'
        QtPrivate::TypeAndForceComplete<QVariantList, std::false_type>,
        // method 'casasDecimaisUnidadeQml'
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'caminhoImagemQml'
        QtPrivate::TypeAndForceComplete<QString, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'contaAbrirOuCarregarQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        // method 'atualizarContaQml'
        QtPrivate::TypeAndForceComplete<bool, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantList &, std::false_type>,
        QtPrivate::TypeAndForceComplete<double, std::false_type>,
        // method 'autenticarQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'operadorPodeGerirUtilizadores'
        QtPrivate::TypeAndForceComplete<bool, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        // method 'operadorPodePermissao'
        QtPrivate::TypeAndForceComplete<bool, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'tQml'
        QtPrivate::TypeAndForceComplete<QString, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantMap &, std::false_type>,
        // method 'tQml'
        QtPrivate::TypeAndForceComplete<QString, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'linguaAtualQml'
        QtPrivate::TypeAndForceComplete<QString, std::false_type>,
        // method 'marcaQml'
        QtPrivate::TypeAndForceComplete<QString, std::false_type>,
        // method 'presetsNumerarioQml'
        QtPrivate::TypeAndForceComplete<QVariantList, std::false_type>,
        // method 'registarVendaRealQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantList &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantList &, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantList &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'registarVendaRealQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantList &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantList &, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantList &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'registarVendaRealQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantList &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantList &, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantList &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'registarVendaRealQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantList &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantList &, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantList &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'registarVendaRealQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantList &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantList &, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantList &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'registarVendaRealQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantList &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantList &, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantList &, std::false_type>,
        // method 'registarVendaRealQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantList &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantList &, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        // method 'registarConsultaQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantList &, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        // method 'registarConsultaQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantList &, std::false_type>,
        // method 'prepararReciboQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantList &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantList &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantMap &, std::false_type>,
        // method 'caixaAbertaQml'
        QtPrivate::TypeAndForceComplete<bool, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        // method 'caixaAbertaQml'
        QtPrivate::TypeAndForceComplete<bool, std::false_type>,
        // method 'caixaEstadoQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        // method 'caixaEstadoQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        // method 'caixaAbrirQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<double, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        // method 'caixaAbrirQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<double, std::false_type>,
        // method 'caixaFecharQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<double, std::false_type>,
        QtPrivate::TypeAndForceComplete<bool, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        // method 'caixaFecharQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<double, std::false_type>,
        QtPrivate::TypeAndForceComplete<bool, std::false_type>,
        // method 'caixaMovimentoQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<double, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        // method 'caixaMovimentoQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<double, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'prepararCaixaReciboAberturaQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<double, std::false_type>,
        // method 'prepararCaixaReciboFechoQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<double, std::false_type>,
        QtPrivate::TypeAndForceComplete<bool, std::false_type>,
        QtPrivate::TypeAndForceComplete<double, std::false_type>,
        QtPrivate::TypeAndForceComplete<double, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        // method 'prepararCaixaReciboFechoQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<double, std::false_type>,
        QtPrivate::TypeAndForceComplete<bool, std::false_type>,
        QtPrivate::TypeAndForceComplete<double, std::false_type>,
        QtPrivate::TypeAndForceComplete<double, std::false_type>,
        // method 'prepararCaixaReciboMovimentoQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<double, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<double, std::false_type>,
        // method 'relatorioVendasQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        // method 'relatorioVendasQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'relatorioVendasDiarioQml'
        QtPrivate::TypeAndForceComplete<QVariantList, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        // method 'relatorioVendasDiarioQml'
        QtPrivate::TypeAndForceComplete<QVariantList, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'imprimirTextoQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'configBool'
        QtPrivate::TypeAndForceComplete<bool, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<bool, std::false_type>,
        // method 'configBool'
        QtPrivate::TypeAndForceComplete<bool, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'configStr'
        QtPrivate::TypeAndForceComplete<QString, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'configStr'
        QtPrivate::TypeAndForceComplete<QString, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'configSet'
        QtPrivate::TypeAndForceComplete<bool, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'moduloFiscalInfoQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        // method 'definirModuloFiscalQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'definirIdiomaGlobalQml'
        QtPrivate::TypeAndForceComplete<bool, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'moedaQml'
        QtPrivate::TypeAndForceComplete<QString, std::false_type>,
        // method 'moedaSufQml'
        QtPrivate::TypeAndForceComplete<QString, std::false_type>,
        // method 'taxaIvaPorCodigoQml'
        QtPrivate::TypeAndForceComplete<double, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'categoriasIvaQml'
        QtPrivate::TypeAndForceComplete<QVariantList, std::false_type>,
        // method 'gestaoArtigosQml'
        QtPrivate::TypeAndForceComplete<QVariantList, std::false_type>,
        // method 'gestaoFamiliasQml'
        QtPrivate::TypeAndForceComplete<QVariantList, std::false_type>,
        // method 'familiasSimplesQml'
        QtPrivate::TypeAndForceComplete<QVariantList, std::false_type>,
        // method 'proximoCodigoArtigoQml'
        QtPrivate::TypeAndForceComplete<QString, std::false_type>,
        // method 'gestaoSalvarArtigoQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantMap &, std::false_type>,
        // method 'gestaoEliminarArtigoQml'
        QtPrivate::TypeAndForceComplete<bool, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        // method 'gestaoSalvarFamiliaQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'gestaoEliminarFamiliaQml'
        QtPrivate::TypeAndForceComplete<bool, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        // method 'gestaoComentariosQml'
        QtPrivate::TypeAndForceComplete<QVariantList, std::false_type>,
        // method 'gestaoSalvarComentarioQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'gestaoEliminarComentarioQml'
        QtPrivate::TypeAndForceComplete<bool, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        // method 'taxasIvaQml'
        QtPrivate::TypeAndForceComplete<QVariantList, std::false_type>,
        // method 'comandaEnviadaLimpar'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        // method 'enviarComandaSeccaoQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantList &, std::false_type>,
        // method 'enviarComandaBalcaoQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QVariantList &, std::false_type>,
        // method 'serieLetraAtual'
        QtPrivate::TypeAndForceComplete<QString, std::false_type>,
        // method 'numeracaoLocalInfo'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        // method 'numeracaoLocalInfo'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        // method 'listarSeriesAtQml'
        QtPrivate::TypeAndForceComplete<QVariantList, std::false_type>,
        // method 'guardarSerieAtQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<bool, std::false_type>,
        // method 'atCredenciaisConfiguradas'
        QtPrivate::TypeAndForceComplete<bool, std::false_type>,
        // method 'atUtilizadorConfigurado'
        QtPrivate::TypeAndForceComplete<QString, std::false_type>
    >,
    nullptr
} };

// Expects an id relative to this class, 0 to 78, and for an invocation an array with the result
// slot at _a[0] and argument pointers from _a[1] on. Only invocations are handled: there are no
// signals to look up by pointer, and qt_metacall answers questions about argument types by itself.
void DatabaseManager::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        // The cast is not checked at run time, so the object must really be a DatabaseManager. The
        // line after it merely marks the variable as used.
        auto *_t = static_cast<DatabaseManager *>(_o);
        (void)_t;
        // Case numbers are the row positions in the integer table. Inserting a method in the
        // middle renumbers all cases after it, so code that stores a number instead of looking it
        // up by name would call something else.
        switch (_id) {
        // The pattern for methods that return a value: the result is kept in a local of the exact
        // return type, in a block of its own so that the many variables called _r do not clash.
        case 0: { QVariantList _r = _t->mesasQml();
            // A caller that does not want the result passes null in _a[0]; the method has run all
            // the same and the value is dropped. Otherwise the slot must hold a constructed
            // QVariantList, because this is an assignment and not a construction.
            if (_a[0]) *reinterpret_cast< QVariantList*>(_a[0]) = std::move(_r); }  break;
        // The id is unrelated to the name index. This is method 1, while its name is string 3,
        // because the class name, "mesasQml" and the empty string come first.
        case 1: { QVariantList _r = _t->familias();
            if (_a[0]) *reinterpret_cast< QVariantList*>(_a[0]) = std::move(_r); }  break;
        // The pointer in _a[1] must refer to a real bool. The dispatcher converts nothing, so a
        // caller with another type has to convert before it gets here.
        case 2: { QVariantList _r = _t->artigosQml((*reinterpret_cast< std::add_pointer_t<bool>>(_a[1])));
            if (_a[0]) *reinterpret_cast< QVariantList*>(_a[0]) = std::move(_r); }  break;
        // The clone of id 2: it reads no argument, and the default declared for so_ativos applies.
        // A changed default thus takes effect when this file is compiled again, with no edit to
        // the tables.
        case 3: { QVariantList _r = _t->artigosQml();
            if (_a[0]) *reinterpret_cast< QVariantList*>(_a[0]) = std::move(_r); }  break;
        // The parameter is declared const QString &, yet the cast names plain QString, since
        // references and const are removed from argument types. The method receives a reference to
        // the caller's string, so no copy is made for the call.
        case 4: { int _r = _t->casasDecimaisUnidadeQml((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1])));
            // Moving an int is the same as copying it; the form is simply kept the same for all
            // return types.
            if (_a[0]) *reinterpret_cast< int*>(_a[0]) = std::move(_r); }  break;
        // Takes one string and returns one. Its parameter block at 497 has three entries: return
        // type, argument type, and name index 9.
        case 5: { QString _r = _t->caminhoImagemQml((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1])));
            if (_a[0]) *reinterpret_cast< QString*>(_a[0]) = std::move(_r); }  break;
        // Both arguments are ints, mesa_id then operador_id. Swapping _a[1] and _a[2] would still
        // compile and run, so their order has to be checked against the declaration by hand.
        case 6: { QVariantMap _r = _t->contaAbrirOuCarregarQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<int>>(_a[2])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // Three different types in a row: an int, a list and a double. The total must arrive as a
        // double; a pointer to an int in _a[3] would be read as eight bytes of something else.
        case 7: { bool _r = _t->atualizarContaQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QVariantList>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<double>>(_a[3])));
            if (_a[0]) *reinterpret_cast< bool*>(_a[0]) = std::move(_r); }  break;
        // The result is a map, not a bool, so a QML caller gets an object whose fields it can read
        // by key.
        case 8: { QVariantMap _r = _t->autenticarQml((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // Returns a bool through _a[0]; a caller that passes null there learns nothing from the
        // check.
        case 9: { bool _r = _t->operadorPodeGerirUtilizadores((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])));
            if (_a[0]) *reinterpret_cast< bool*>(_a[0]) = std::move(_r); }  break;
        // Same first argument as id 9, with a key string added. In the type list it starts at 21:
        // bool, int, then the string at 23.
        case 10: { bool _r = _t->operadorPodePermissao((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2])));
            if (_a[0]) *reinterpret_cast< bool*>(_a[0]) = std::move(_r); }  break;
        // The full form of tQml, with the key and a map of values. Its parameter block starts at
        // 523 and takes 1 + 2 + 2 = 5 entries, so the clone's block follows at 528.
        case 11: { QString _r = _t->tQml((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QVariantMap>>(_a[2])));
            if (_a[0]) *reinterpret_cast< QString*>(_a[0]) = std::move(_r); }  break;
        // The clone for callers that give just the key; vars takes its declared default. Qt picks
        // between ids 11 and 12 by the signature or the number of arguments supplied.
        case 12: { QString _r = _t->tQml((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1])));
            if (_a[0]) *reinterpret_cast< QString*>(_a[0]) = std::move(_r); }  break;
        // Takes nothing, so its parameter block is a single entry, the return type at 531. Ids 13,
        // 14 and 15 follow this form and take consecutive blocks, 531 to 533.
        case 13: { QString _r = _t->linguaAtualQml();
            if (_a[0]) *reinterpret_cast< QString*>(_a[0]) = std::move(_r); }  break;
        case 14: { QString _r = _t->marcaQml();
            if (_a[0]) *reinterpret_cast< QString*>(_a[0]) = std::move(_r); }  break;
        // Returns a QVariantList, which QML sees as an array. The move hands over the list's
        // storage instead of sharing or copying it.
        case 15: { QVariantList _r = _t->presetsNumerarioQml();
            if (_a[0]) *reinterpret_cast< QVariantList*>(_a[0]) = std::move(_r); }  break;
        // The longest form, with ten arguments read from _a[1] to _a[10], so the array needs
        // eleven slots. Arguments 2, 3 and 5 are all lists (itens, pagamentos, consulta_ids) and 6
        // to 10 are all strings, so a wrong order among them would not be caught by the compiler.
        // Its types fill entries 32 to 42 of the type list.
        case 16: { QVariantMap _r = _t->registarVendaRealQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QVariantList>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<QVariantList>>(_a[3])),(*reinterpret_cast< std::add_pointer_t<int>>(_a[4])),(*reinterpret_cast< std::add_pointer_t<QVariantList>>(_a[5])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[6])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[7])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[8])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[9])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[10])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // The first of six clones, each dropping one more argument from the end. Here localidade
        // is left to its default. Nine arguments need 1 + 9 + 9 = 19 entries, which moves the next
        // block from 555 to 574.
        case 17: { QVariantMap _r = _t->registarVendaRealQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QVariantList>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<QVariantList>>(_a[3])),(*reinterpret_cast< std::add_pointer_t<int>>(_a[4])),(*reinterpret_cast< std::add_pointer_t<QVariantList>>(_a[5])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[6])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[7])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[8])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[9])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // Eight arguments: cod_postal and localidade take their defaults. A caller can leave out
        // arguments just from the right, as C++ default arguments allow, so cod_postal cannot be
        // skipped while localidade is given.
        case 18: { QVariantMap _r = _t->registarVendaRealQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QVariantList>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<QVariantList>>(_a[3])),(*reinterpret_cast< std::add_pointer_t<int>>(_a[4])),(*reinterpret_cast< std::add_pointer_t<QVariantList>>(_a[5])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[6])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[7])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[8])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // Seven arguments, ending with contribuinte; the three address parts morada, cod_postal
        // and localidade are left to the declaration.
        case 19: { QVariantMap _r = _t->registarVendaRealQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QVariantList>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<QVariantList>>(_a[3])),(*reinterpret_cast< std::add_pointer_t<int>>(_a[4])),(*reinterpret_cast< std::add_pointer_t<QVariantList>>(_a[5])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[6])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[7])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // Six arguments, ending with nome_cf. From contribuinte on, the defaults apply.
        case 20: { QVariantMap _r = _t->registarVendaRealQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QVariantList>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<QVariantList>>(_a[3])),(*reinterpret_cast< std::add_pointer_t<int>>(_a[4])),(*reinterpret_cast< std::add_pointer_t<QVariantList>>(_a[5])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[6])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // Five arguments, ending with the consulta_ids list; all five strings take their defaults.
        case 21: { QVariantMap _r = _t->registarVendaRealQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QVariantList>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<QVariantList>>(_a[3])),(*reinterpret_cast< std::add_pointer_t<int>>(_a[4])),(*reinterpret_cast< std::add_pointer_t<QVariantList>>(_a[5])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // The shortest form. The first four arguments, conta_id, itens, pagamentos and
        // operador_id, have no default, so there is no entry with fewer. Adding a default to
        // operador_id would add a seventh clone and shift every id from 23 on.
        case 22: { QVariantMap _r = _t->registarVendaRealQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QVariantList>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<QVariantList>>(_a[3])),(*reinterpret_cast< std::add_pointer_t<int>>(_a[4])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // Three of the five arguments are ints, at positions 1, 3 and 5: mesa_id, operador_id and
        // conta_aberta_id. The string and the list between them keep neighbours from being swapped
        // unnoticed, but the ints could still be exchanged with one another.
        case 23: { QVariantMap _r = _t->registarConsultaQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<int>>(_a[3])),(*reinterpret_cast< std::add_pointer_t<QVariantList>>(_a[4])),(*reinterpret_cast< std::add_pointer_t<int>>(_a[5])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // The clone without conta_aberta_id. Its block at 650 holds 1 + 4 + 4 = 9 entries, and
        // prepararReciboQml follows at 659.
        case 24: { QVariantMap _r = _t->registarConsultaQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<int>>(_a[3])),(*reinterpret_cast< std::add_pointer_t<QVariantList>>(_a[4])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // The two names come first, mesa_nome and then operador_nome, followed by two lists and a
        // map. The map is passed by const reference, so the method reads the caller's own object
        // and cannot change it.
        case 25: { QVariantMap _r = _t->prepararReciboQml((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<QVariantList>>(_a[3])),(*reinterpret_cast< std::add_pointer_t<QVariantList>>(_a[4])),(*reinterpret_cast< std::add_pointer_t<QVariantMap>>(_a[5])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // The form with an explicit posto.
        case 26: { bool _r = _t->caixaAbertaQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])));
            if (_a[0]) *reinterpret_cast< bool*>(_a[0]) = std::move(_r); }  break;
        // Id 27 shares the name of id 26 and reads nothing from _a beyond the result slot. Its
        // type list entry is the bool at 107 alone.
        case 27: { bool _r = _t->caixaAbertaQml();
            if (_a[0]) *reinterpret_cast< bool*>(_a[0]) = std::move(_r); }  break;
        // As with caixaAbertaQml, the full form comes first and the form with the default posto
        // right after it, but here the result is a map.
        case 28: { QVariantMap _r = _t->caixaEstadoQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // The default for posto is written in the class declaration, so this case and the one
        // without arguments for caixaAbertaQml need not use the same number.
        case 29: { QVariantMap _r = _t->caixaEstadoQml();
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // The fundo double stands between two ints, operador_id and posto. An operator 5 opening
        // with 100.0 at posto 2 arrives as _a[1] = 5, _a[2] = 100.0 and _a[3] = 2, each through a
        // pointer.
        case 30: { QVariantMap _r = _t->caixaAbrirQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<double>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<int>>(_a[3])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // Leaves out posto. A fundo has to be given in any case, since no entry exists with the
        // operator alone.
        case 31: { QVariantMap _r = _t->caixaAbrirQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<double>>(_a[2])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // Here posto comes after comContagem, so _a[4] is the posto and _a[3] a bool. In
        // caixaAbrirQml the posto is at _a[3]; the positions differ between the till methods.
        case 32: { QVariantMap _r = _t->caixaFecharQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<double>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<bool>>(_a[3])),(*reinterpret_cast< std::add_pointer_t<int>>(_a[4])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // The clone without posto. comContagem has no default of its own, so callers must state it
        // even when they leave out the rest.
        case 33: { QVariantMap _r = _t->caixaFecharQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<double>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<bool>>(_a[3])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // Five arguments: operador_id, tipo, valor, motivo, posto. Positions 2 and 4 are both
        // strings, so tipo and motivo are the pair to watch when the signature changes.
        case 34: { QVariantMap _r = _t->caixaMovimentoQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<double>>(_a[3])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[4])),(*reinterpret_cast< std::add_pointer_t<int>>(_a[5])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // Without posto, motivo becomes the last argument. It has no default, and a caller with
        // nothing to say has to pass a string all the same.
        case 35: { QVariantMap _r = _t->caixaMovimentoQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<double>>(_a[3])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[4])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // Takes sessaoId, operadorNome and fundo as given, so the caller supplies these values
        // instead of the method being called with a till state object.
        case 36: { QVariantMap _r = _t->prepararCaixaReciboAberturaQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<double>>(_a[3])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // Eight arguments, with doubles at 4, 6 and 7 (saldoEsperado, saldoContado, diferenca) and
        // the bool comContagem between the first two. abertaPor and fechadaPor at 2 and 3 are both
        // strings. The block at 733 takes 1 + 8 + 8 = 17 entries and so ends just before 750,
        // where the clone's begins.
        case 37: { QVariantMap _r = _t->prepararCaixaReciboFechoQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[3])),(*reinterpret_cast< std::add_pointer_t<double>>(_a[4])),(*reinterpret_cast< std::add_pointer_t<bool>>(_a[5])),(*reinterpret_cast< std::add_pointer_t<double>>(_a[6])),(*reinterpret_cast< std::add_pointer_t<double>>(_a[7])),(*reinterpret_cast< std::add_pointer_t<int>>(_a[8])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // Drops posto and keeps the other seven. diferenca is an argument of its own here; the
        // dispatcher does not derive it from the two balances, so the caller is responsible for
        // the three agreeing.
        case 38: { QVariantMap _r = _t->prepararCaixaReciboFechoQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[3])),(*reinterpret_cast< std::add_pointer_t<double>>(_a[4])),(*reinterpret_cast< std::add_pointer_t<bool>>(_a[5])),(*reinterpret_cast< std::add_pointer_t<double>>(_a[6])),(*reinterpret_cast< std::add_pointer_t<double>>(_a[7])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // Six arguments and no clone. The two doubles are valor at 4 and saldoApos at 6, with
        // motivo between them; the strings at 2 and 3 are tipo and operadorNome, in that order,
        // whereas caixaMovimentoQml has tipo first among its strings and motivo after the amount.
        case 39: { QVariantMap _r = _t->prepararCaixaReciboMovimentoQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[3])),(*reinterpret_cast< std::add_pointer_t<double>>(_a[4])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[5])),(*reinterpret_cast< std::add_pointer_t<double>>(_a[6])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // The limits de and ate are passed as strings, not as date types, so nothing on this path
        // checks their form or their order.
        case 40: { QVariantMap _r = _t->relatorioVendasQml((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<int>>(_a[3])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // The clone without posto; both limits remain required.
        case 41: { QVariantMap _r = _t->relatorioVendasQml((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // Same arguments as relatorioVendasQml, but the result is a list instead of a map. The
        // slot in _a[0] must match that, so the two methods cannot share calling code that fixes
        // the result type.
        case 42: { QVariantList _r = _t->relatorioVendasDiarioQml((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<int>>(_a[3])));
            if (_a[0]) *reinterpret_cast< QVariantList*>(_a[0]) = std::move(_r); }  break;
        // Leaves posto to its default. Its types are entries 177 to 179: the list, then the two
        // strings.
        case 43: { QVariantList _r = _t->relatorioVendasDiarioQml((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2])));
            if (_a[0]) *reinterpret_cast< QVariantList*>(_a[0]) = std::move(_r); }  break;
        // destino comes before texto, and both are strings. Exchanging them would still compile.
        case 44: { QVariantMap _r = _t->imprimirTextoQml((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // The second argument is the fallback def, a bool here. configStr has the same two names
        // with a QString, so the fallback's type must follow the method that is called.
        case 45: { bool _r = _t->configBool((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<bool>>(_a[2])));
            if (_a[0]) *reinterpret_cast< bool*>(_a[0]) = std::move(_r); }  break;
        // Without a fallback from the caller, the one in the declaration applies. The result is a
        // plain bool, so the caller cannot tell a stored value from a fallback.
        case 46: { bool _r = _t->configBool((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1])));
            if (_a[0]) *reinterpret_cast< bool*>(_a[0]) = std::move(_r); }  break;
        // The string counterpart of configBool. Key and fallback have the same type, so a call
        // with the two exchanged is accepted and looks up the fallback text as a key.
        case 47: { QString _r = _t->configStr((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2])));
            if (_a[0]) *reinterpret_cast< QString*>(_a[0]) = std::move(_r); }  break;
        // The clone that takes the key alone. Together with ids 45 to 47 it makes up two full
        // forms and two short ones.
        case 48: { QString _r = _t->configStr((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1])));
            if (_a[0]) *reinterpret_cast< QString*>(_a[0]) = std::move(_r); }  break;
        // The value is passed as a string, also for keys that are later read with configBool, and
        // neither argument has a default. The bool result reaches the caller just when _a[0] is
        // set.
        case 49: { bool _r = _t->configSet((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2])));
            if (_a[0]) *reinterpret_cast< bool*>(_a[0]) = std::move(_r); }  break;
        // No arguments; the map is built by the method and moved out. Its name is string 75, and
        // string 76 belongs to the setter in the next case, which has a parameter name, 77, of its
        // own.
        case 50: { QVariantMap _r = _t->moduloFiscalInfoQml();
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // Returns a map where definirIdiomaGlobalQml returns a bool, so the two setters cannot be
        // checked in the same way by a caller.
        case 51: { QVariantMap _r = _t->definirModuloFiscalQml((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // The parameter is named codigo, string 79, which it shares with taxaIvaPorCodigoQml at id
        // 55.
        case 52: { bool _r = _t->definirIdiomaGlobalQml((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1])));
            if (_a[0]) *reinterpret_cast< bool*>(_a[0]) = std::move(_r); }  break;
        // moedaQml and moedaSufQml are separate methods without arguments, not two forms of one,
        // so neither carries the clone flag.
        case 53: { QString _r = _t->moedaQml();
            if (_a[0]) *reinterpret_cast< QString*>(_a[0]) = std::move(_r); }  break;
        case 54: { QString _r = _t->moedaSufQml();
            if (_a[0]) *reinterpret_cast< QString*>(_a[0]) = std::move(_r); }  break;
        // The only method here that returns a double. The caller's result slot must be a double;
        // eight bytes are written into it.
        case 55: { double _r = _t->taxaIvaPorCodigoQml((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1])));
            if (_a[0]) *reinterpret_cast< double*>(_a[0]) = std::move(_r); }  break;
        // Ids 56 to 59 are four list getters without arguments. Being identical in form, they
        // would be exchanged without any compile error if their cases were put in another order
        // than the table rows.
        case 56: { QVariantList _r = _t->categoriasIvaQml();
            if (_a[0]) *reinterpret_cast< QVariantList*>(_a[0]) = std::move(_r); }  break;
        case 57: { QVariantList _r = _t->gestaoArtigosQml();
            if (_a[0]) *reinterpret_cast< QVariantList*>(_a[0]) = std::move(_r); }  break;
        case 58: { QVariantList _r = _t->gestaoFamiliasQml();
            if (_a[0]) *reinterpret_cast< QVariantList*>(_a[0]) = std::move(_r); }  break;
        case 59: { QVariantList _r = _t->familiasSimplesQml();
            if (_a[0]) *reinterpret_cast< QVariantList*>(_a[0]) = std::move(_r); }  break;
        // Returns the code as a string, so leading zeros or letters would survive the trip to the
        // caller.
        case 60: { QString _r = _t->proximoCodigoArtigoQml();
            if (_a[0]) *reinterpret_cast< QString*>(_a[0]) = std::move(_r); }  break;
        // All fields travel in one map, so a new field needs no change to the signature, the
        // tables or this case. The reverse holds too: a missing or misspelt key is not noticed
        // here.
        case 61: { QVariantMap _r = _t->gestaoSalvarArtigoQml((*reinterpret_cast< std::add_pointer_t<QVariantMap>>(_a[1])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // Takes the id as an int and reports back with a bool, the form shared by the three
        // gestaoEliminar methods at ids 62, 64 and 67.
        case 62: { bool _r = _t->gestaoEliminarArtigoQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])));
            if (_a[0]) *reinterpret_cast< bool*>(_a[0]) = std::move(_r); }  break;
        // Unlike the article version, this one takes separate arguments: id, nome, cor. The name
        // and the colour are both strings, in that order. Its block at 851 has 1 + 3 + 3 = 7
        // entries.
        case 63: { QVariantMap _r = _t->gestaoSalvarFamiliaQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[3])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // Same shape as id 62 but another table of records; the int alone does not say which kind
        // it belongs to, so the method id decides.
        case 64: { bool _r = _t->gestaoEliminarFamiliaQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])));
            if (_a[0]) *reinterpret_cast< bool*>(_a[0]) = std::move(_r); }  break;
        case 65: { QVariantList _r = _t->gestaoComentariosQml();
            if (_a[0]) *reinterpret_cast< QVariantList*>(_a[0]) = std::move(_r); }  break;
        // An id and a descricao. Its types are entries 221 to 223 of the type list: the map, the
        // int and the string.
        case 66: { QVariantMap _r = _t->gestaoSalvarComentarioQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        case 67: { bool _r = _t->gestaoEliminarComentarioQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])));
            if (_a[0]) *reinterpret_cast< bool*>(_a[0]) = std::move(_r); }  break;
        // A list getter like ids 56 to 59, placed after the comment methods because the rows
        // follow the order of declaration.
        case 68: { QVariantList _r = _t->taxasIvaQml();
            if (_a[0]) *reinterpret_cast< QVariantList*>(_a[0]) = std::move(_r); }  break;
        // The single void method of the class. There is no result to store, so _a[0] is not
        // touched and a caller expecting a value would find its slot unchanged. Its row starts at
        // 14 + 6 * 69 = 428 and has QMetaType::Void as the return type.
        case 69: _t->comandaEnviadaLimpar((*reinterpret_cast< std::add_pointer_t<int>>(_a[1]))); break;
        // Five arguments: mesa_id, mesa_nome, operador_id, operador_nome, itens. Ids and names
        // alternate, so a name stands right after the id it goes with.
        case 70: { QVariantMap _r = _t->enviarComandaSeccaoQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<int>>(_a[3])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[4])),(*reinterpret_cast< std::add_pointer_t<QVariantList>>(_a[5])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // The same as the section form without the two ids: mesa_nome moves to _a[1],
        // operador_nome to _a[2] and the list to _a[3]. Calling code cannot reuse an argument
        // array built for id 70.
        case 71: { QVariantMap _r = _t->enviarComandaBalcaoQml((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<QVariantList>>(_a[3])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // A string without arguments; its parameter block is the single entry 892.
        case 72: { QString _r = _t->serieLetraAtual();
            if (_a[0]) *reinterpret_cast< QString*>(_a[0]) = std::move(_r); }  break;
        // The full form with posto, as int.
        case 73: { QVariantMap _r = _t->numeracaoLocalInfo((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // The last of the 20 clones. Ids after it belong to methods that have one form each.
        case 74: { QVariantMap _r = _t->numeracaoLocalInfo();
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // The items are QVariants, so their inner structure is not part of the type data and can
        // change without touching the tables.
        case 75: { QVariantList _r = _t->listarSeriesAtQml();
            if (_a[0]) *reinterpret_cast< QVariantList*>(_a[0]) = std::move(_r); }  break;
        // The three arguments are id, codValidacao and ativa. The bool must be a real bool at
        // _a[3], and none of the three has a default. The two names codValidacao and ativa,
        // strings 107 and 108, are used by this method alone.
        case 76: { QVariantMap _r = _t->guardarSerieAtQml((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<bool>>(_a[3])));
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        // Tells the caller yes or no, while the next case returns a string, so no credential text
        // comes back through this one.
        case 77: { bool _r = _t->atCredenciaisConfiguradas();
            if (_a[0]) *reinterpret_cast< bool*>(_a[0]) = std::move(_r); }  break;
        // The highest id, 78. A method added after it needs case 79, and the counts of 79 in the
        // table header and in qt_metacall must grow to 80, or the new id would be passed over.
        case 78: { QString _r = _t->atUtilizadorConfigurado();
            if (_a[0]) *reinterpret_cast< QString*>(_a[0]) = std::move(_r); }  break;
        // Ids outside 0 to 78 are ignored, and _a[0] keeps what it held.
        default: ;
        }
    }
}

const QMetaObject *DatabaseManager::metaObject() const
{
    // An instance can carry its own dynamic meta object, which then replaces the static one for
    // lookups. Without it, all instances share the static data.
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

// Finds the object as a given class by name, the basis of qobject_cast by interface and of
// inherits-like queries.
void *DatabaseManager::qt_metacast(const char *_clname)
{
    // A null name gives null instead of reaching strcmp, which must not be called with one.
    if (!_clname) return nullptr;
    // strcmp returns 0 on equality, hence the negation. The comparison is case sensitive and on
    // the full name; anything else is passed to QObject, which gives null if it does not match
    // either.
    if (!strcmp(_clname, qt_meta_stringdata_DatabaseManager.stringdata0))
        return static_cast<void*>(this);
    return QObject::qt_metacast(_clname);
}

// Accepts an id counted over the whole class hierarchy and returns what is left of it after this
// class, negative once the call has been handled.
int DatabaseManager::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // QObject's methods have the lowest ids, so it has to see the id first. It subtracts its own
    // count, which makes 0 the first method of this class; without this step mesasQml would not be
    // reached under its proper number.
    _id = QObject::qt_metacall(_c, _id, _a);
    if (_id < 0)
        return _id;
    if (_c == QMetaObject::InvokeMetaMethod) {
        // Ids of 79 and above belong to a derived class, so they are not dispatched here.
        if (_id < 79)
            qt_static_metacall(this, _c, _id, _a);
        // Done whether or not a method was called. Id 70 runs enviarComandaSeccaoQml and returns
        // 70 - 79 = -9, which stops a derived class; id 80 runs nothing and returns 1, the second
        // method of that derived class.
        _id -= 79;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        // All argument types used here have built-in ids, so there is nothing to register. An
        // invalid QMetaType says so. A new parameter of a custom type would need a case in the
        // dispatcher that returns its real meta type, as well as a forwarding call here.
        if (_id < 79)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 79;
    }
    // For kinds of call not treated above, the id is returned as QObject left it.
    return _id;
}
// Restores the warning settings saved at the top, so the silenced deprecation warnings affect this
// code alone. It has to stay paired with the push.
QT_WARNING_POP
QT_END_MOC_NAMESPACE
