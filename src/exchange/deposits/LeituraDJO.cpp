/*
 * Turns the lines of a fixed-width deposit file into typed rows ready to be stored; it does not
 * touch the database. Field tables give each column's first position, width and type, and a
 * TRegistroDJO ties one of them to its database table, generator and key columns. The caller
 * splits the text with LinhasDJO, finds the layout with LayoutDJO and the date with MovimentoDJO,
 * and gets the rows from LerRegistrosDJO, where each detail line passes through djo_Valores and
 * each field through LerCampoDJO. Bad content throws EErroConversao, so a file yields all its rows
 * or none. The records are constants, and the importer also recognises one by its address.
 */
#include "LeituraDJO.h"

#include "Excecoes.h"
#include "FuncoesArquivos.h"

#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <map>
#include <utility>

namespace {

using T = TTipoCampoDJO;

// Layout 191: one deposit per line.
const TCampoDJO djo_Campos191[] = {
    {"DTDEPOSITO", 2, 10, T::Data},        {"NRDEPOSITO", 12, 13, T::Texto},
    {"NRPARCELA", 25, 4, T::Numero},       {"VLRDEPOSITO", 29, 17, T::Valor},
    {"VLRJUROS", 46, 17, T::Valor},        {"VLRCORRECAO", 63, 17, T::Valor},
    {"VLRATUALIZADO", 80, 17, T::Valor},   {"VLRBB", 97, 17, T::Valor},
    {"VLRFUNDO", 114, 17, T::Valor},       {"VLRGOVERNO", 131, 17, T::Valor},
    {"NRPROCESSO", 148, 25, T::Texto},     {"NMTRIBUNAL", 173, 25, T::Texto},
    {"NMCOMARCA", 198, 25, T::Texto},      {"NMORGAO", 223, 25, T::Texto},
    {"PREFDEPENDENCIA", 248, 4, T::Numero}, {"NMREU", 252, 30, T::Texto},
    {"CPFREU", 282, 14, T::Texto},         {"NMAUTOR", 296, 30, T::Texto},
    {"CPFAUTOR", 326, 14, T::Texto},       {"NRGUIA", 340, 15, T::Texto},
};

// Layout 192: one redemption per line.
const TCampoDJO djo_Campos192[] = {
    {"DTDEPOSITO", 2, 10, T::Data},   {"NRDEPOSITO", 12, 13, T::Texto}, {"NRPARCELA", 25, 4, T::Numero},
    {"TPRESGATE", 29, 1, T::Texto},   {"VLRRESGATE", 30, 17, T::Valor}, {"VLRJUROS", 47, 17, T::Valor},
    {"VLRCORRECAO", 64, 17, T::Valor}, {"VLRIR", 81, 17, T::Valor},     {"VLRLIQUIDO", 98, 17, T::Valor},
    {"VLRFUNDO", 115, 17, T::Valor},
};

// Layout 190, sub-code 10: the process header "A"...
const TCampoDJO djo_Campos190A[] = {
    {"NRPROCESSO", 2, 25, T::Texto},      {"NMTRIBUNAL", 27, 25, T::Texto},   {"NMCOMARCA", 52, 25, T::Texto},
    {"NMORGAO", 77, 25, T::Texto},        {"PREFDEPENDENCIA", 102, 4, T::Numero},
    {"NMRECLAMANTE", 106, 30, T::Texto},  {"CPFRECLAMANTE", 136, 14, T::Texto},
    {"NMRECLAMADO", 150, 30, T::Texto},   {"CPFRECLAMADO", 180, 14, T::Texto},
};

// ... and its instalments "B".
const TCampoDJO djo_Campos190B[] = {
    {"CCJUDICIAL", 2, 13, T::Texto},           {"NRPARCELA", 15, 4, T::Numero},
    {"NRGUIA", 19, 15, T::Texto},              {"DTDEPOSITO", 34, 10, T::Data},
    {"VLRSALDOCAPITAL", 44, 17, T::Valor},     {"VLRCORRECAO", 61, 17, T::Valor},
    {"VLRJUROS", 78, 17, T::Valor},            {"VLRSALDOCORRIGIDO", 95, 17, T::Valor},
    {"VLRIR", 112, 17, T::ValorOuZero},        {"DTPROCESSAMENTO", 129, 10, T::DataOuZero},
    {"CDPRDBNC", 139, 4, T::Numero},           {"NRSEQLEGTRAB", 143, 4, T::NumeroOuZero},
    {"NRLEITRAB", 147, 6, T::NumeroOuZero},
};

// Layout 184, record 1: balances of the deposits.
const TCampoDJO djo_Campos18401[] = {
    {"nr_prefixo_agencia", 2, 4, T::Numero},      {"nm_agencia", 6, 20, T::Texto},
    {"nr_conta_judicial", 26, 13, T::Texto},      {"nr_parcela_deposito", 39, 4, T::Numero},
    {"dt_saldo_deposito", 43, 10, T::Data},       {"nr_processo", 53, 30, T::Texto},
    {"nm_tribunal", 83, 25, T::Texto},            {"uf_justica", 108, 2, T::Texto},
    {"nm_comarca", 110, 25, T::Texto},            {"nm_orgao", 135, 25, T::Texto},
    {"ds_natureza_acao", 160, 25, T::Texto},      {"nr_guia", 185, 15, T::Texto},
    {"dt_guia", 200, 10, T::Data},                {"tp_ir", 210, 1, T::Numero},
    {"nm_reclamado", 211, 30, T::Texto},          {"cpf_cnpj_reclamado", 241, 14, T::Texto},
    {"nm_advogado_reclamado", 256, 30, T::Texto}, {"nm_reclamante", 286, 30, T::Texto},
    {"cpf_cnpj_reclamante", 316, 14, T::Texto},   {"nm_advogado_reclamante", 331, 30, T::Texto},
    {"cd_depositante", 391, 1, T::Numero},        {"vlr_original_aplicado", 392, 17, T::Valor},
    {"vlr_saldo_capital", 409, 17, T::Valor},     {"vlr_juros", 426, 17, T::Valor},
    {"vlr_correcao_monetaria", 443, 17, T::Valor}, {"vlr_bruto_pago", 460, 17, T::Valor},
    {"vlr_ir_pago", 477, 17, T::Valor},           {"cd_bb_tribunal_justica", 494, 9, T::Numero},
    {"cd_bb_comarca_justica", 503, 9, T::Numero}, {"cd_bb_orgao_justica", 512, 9, T::Numero},
    {"cd_bb_natureza_acao_judicial", 521, 4, T::Numero}, {"tp_modalidade", 525, 4, T::Numero},
};

// Record 2: applications in the period.
const TCampoDJO djo_Campos18402[] = {
    {"nr_prefixo_agencia", 2, 4, T::Numero},      {"nm_agencia", 6, 20, T::Texto},
    {"nr_conta_judicial", 26, 13, T::Texto},      {"nr_parcela_deposito", 39, 4, T::Numero},
    {"dt_aplicacao_periodo", 43, 10, T::Data},    {"nr_processo", 53, 30, T::Texto},
    {"nm_tribunal", 83, 25, T::Texto},            {"uf_justica", 108, 2, T::Texto},
    {"nm_comarca", 110, 25, T::Texto},            {"nm_orgao", 135, 25, T::Texto},
    {"ds_natureza_acao", 160, 25, T::Texto},      {"nm_reclamado", 185, 30, T::Texto},
    {"cpf_cnpj_reclamado", 215, 14, T::Texto},    {"nm_advogado_reclamado", 230, 30, T::Texto},
    {"nm_reclamante", 260, 30, T::Texto},         {"cpf_cnpj_reclamante", 290, 14, T::Texto},
    {"nm_advogado_reclamante", 305, 30, T::Texto}, {"nr_guia", 335, 15, T::Texto},
    {"dt_guia", 350, 10, T::Data},                {"vlr_original_aplicado", 360, 17, T::Valor},
    {"aplicacao_cheque", 377, 1, T::Texto},       {"cd_banco_origem", 378, 3, T::Texto},
    {"cd_depositante", 381, 1, T::Numero},        {"cd_bb_tribunal_justica", 412, 9, T::Numero},
    {"cd_bb_comarca_justica", 421, 9, T::Numero}, {"cd_bb_orgao_justica", 430, 9, T::Numero},
    {"cd_bb_natureza_acao_judicial", 439, 4, T::Numero}, {"tp_modalidade", 443, 4, T::Numero},
};

// The first columns of records 3, 5, 6 and 7, with their two dates named
// per record.
#define DJO_COMUNS_184(periodo, evento)                                                                    \
    {"nr_conta_judicial", 2, 13, T::Texto}, {"nr_parcela_deposito", 15, 4, T::Numero},                     \
        {periodo, 19, 10, T::Data}, {"nr_prefixo_agencia", 29, 4, T::Numero},                              \
        {"nm_agencia", 33, 20, T::Texto}, {"nr_processo", 53, 30, T::Texto},                               \
        {"nm_reclamado", 83, 30, T::Texto}, {"cpf_cnpj_reclamado", 113, 14, T::Texto},                      \
        {"nm_reclamante", 127, 30, T::Texto}, {"cpf_cnpj_reclamante", 157, 14, T::Texto},                   \
        {evento, 171, 10, T::Data}

// The five court codes of a record, from their first position.
#define DJO_CODIGOS_184(p)                                                                                 \
    {"cd_bb_tribunal_justica", (p), 9, T::Numero}, {"cd_bb_comarca_justica", (p) + 9, 9, T::Numero},      \
        {"cd_bb_orgao_justica", (p) + 18, 9, T::Numero},                                                    \
        {"cd_bb_natureza_acao_judicial", (p) + 27, 4, T::Numero}, {"tp_modalidade", (p) + 31, 4, T::Numero}

// Record 3: redemptions in the period.
const TCampoDJO djo_Campos18403[] = {
    DJO_COMUNS_184("dt_resgate_periodo", "dt_resgate"),
    {"vlr_capital", 201, 17, T::Valor},
    {"vlr_juros", 218, 17, T::Valor},
    {"vlr_correcao", 235, 17, T::Valor},
    {"vlr_imposto_renda", 252, 17, T::Valor},
    DJO_CODIGOS_184(316),
};

// Record 4: transfers in the period.
const TCampoDJO djo_Campos18404[] = {
    {"nr_conta_judicial", 2, 13, T::Texto},       {"nr_parcela_deposito", 15, 4, T::Numero},
    {"dt_transferencia_periodo", 19, 10, T::Data}, {"nr_processo", 29, 30, T::Texto},
    {"nm_reclamado", 59, 30, T::Texto},           {"cpf_cnpj_reclamado", 89, 14, T::Texto},
    {"nm_reclamante", 103, 30, T::Texto},         {"cpf_cnpj_reclamante", 133, 14, T::Texto},
    {"dt_transferencia", 147, 10, T::Data},       {"nr_prefixo_agencia_destino", 275, 4, T::Numero},
    {"nm_agencia_destino", 279, 20, T::Texto},    DJO_CODIGOS_184(374),
};

// Record 5: cancellations in the period.
const TCampoDJO djo_Campos18405[] = {
    DJO_COMUNS_184("dt_cancelamento_periodo", "dt_cancelamento"),
    {"vlr_cancelado", 181, 17, T::Valor},
    DJO_CODIGOS_184(258),
};

// Record 6: blockings in the period.
const TCampoDJO djo_Campos18406[] = {
    DJO_COMUNS_184("dt_bloqueio_periodo", "dt_bloqueio"),
    {"nr_alvara", 181, 9, T::Numero},
    {"dt_alvara", 190, 10, T::Data},
    {"vlr_bloqueado", 200, 17, T::Valor},
    DJO_CODIGOS_184(217),
};

// Record 7: unblockings in the period.
const TCampoDJO djo_Campos18407[] = {
    DJO_COMUNS_184("dt_desbloqueio_periodo", "dt_desbloqueio"),
    {"nr_alvara", 181, 9, T::Numero},
    {"dt_alvara", 190, 10, T::Data},
    {"vlr_desbloqueado", 200, 17, T::Valor},
    DJO_CODIGOS_184(217),
};

#undef DJO_COMUNS_184
#undef DJO_CODIGOS_184

// After the table and its generator come the columns for the key, the file key, the header key and
// the movement date. A null pointer means the table has no such column, and the import then leaves
// it out of the insert.
const TRegistroDJO djo_191{"KOLT_DJO191_LANCAMENTOS", "KOLT_DJO191_LANCAMENTOS_G01", "ID", "IDARQUIVO", nullptr, nullptr,
                           djo_Campos191};
const TRegistroDJO djo_192{"KOLT_DJO192_LANCAMENTOS", "KOLT_DJO192_LANCAMENTOS_G01", "ID", "IDARQUIVO", nullptr, nullptr,
                           djo_Campos192};
// The one record that keeps the movement date in its own rows; the browsing of processes by date
// reads it from there.
const TRegistroDJO djo_190A{"KOLT_DJO190A", "KOLT_DJO190A_G01", "ID", "IDARQUIVO", nullptr, "DTMOVIMENTO", djo_Campos190A};
// The one record with a header column, filled from the "A" row above each instalment.
const TRegistroDJO djo_190B{"KOLT_DJO190B", "KOLT_DJO190B_G01", "ID", "IDARQUIVO", "IDCABECALHO", nullptr, djo_Campos190B};

// Indexed by record type minus 1, so the order must not change: type 3 is element 2,
// KOLT_DJO18403.
const TRegistroDJO djo_184[] = {
    {"KOLT_DJO18401", "KOLT_DJO18401_G01", "id", "id_arquivo", nullptr, nullptr, djo_Campos18401},
    {"KOLT_DJO18402", "KOLT_DJO18402_G01", "id", "id_arquivo", nullptr, nullptr, djo_Campos18402},
    {"KOLT_DJO18403", "KOLT_DJO18403_G01", "id", "id_arquivo", nullptr, nullptr, djo_Campos18403},
    {"KOLT_DJO18404", "KOLT_DJO18404_G01", "id", "id_arquivo", nullptr, nullptr, djo_Campos18404},
    {"KOLT_DJO18405", "KOLT_DJO18405_G01", "id", "id_arquivo", nullptr, nullptr, djo_Campos18405},
    {"KOLT_DJO18406", "KOLT_DJO18406_G01", "id", "id_arquivo", nullptr, nullptr, djo_Campos18406},
    {"KOLT_DJO18407", "KOLT_DJO18407_G01", "id", "id_arquivo", nullptr, nullptr, djo_Campos18407},
};

// Never returns, which lets the callers go straight on to use the value they have just checked.
[[noreturn]] void djo_Invalido(const char *descricao, const QString &trecho, const TCampoDJO &campo, int numeroLinha)
{
    // The last position is inclusive: a field at 25 with width 4 is reported as 25 to 28. The text
    // taken from the file goes in with the final arg call, so a "%1" inside it is not mistaken for
    // a place marker.
    throw EErroConversao(QStringLiteral("Linha %1, posições %2 a %3 (%4): %5 \"%6\".")
                             .arg(numeroLinha)
                             .arg(campo.Inicio)
                             .arg(campo.Inicio + campo.Largura - 1)
                             .arg(QString::fromLatin1(campo.Coluna), QString::fromUtf8(descricao), trecho));
}

// "dd.mm.yyyy" (day and month of one or two digits); invalid otherwise.
QDate djo_Data(const QString &texto)
{
    const QStringList partes = texto.split(QLatin1Char('.'));
    // Empty parts are kept by the split, so a date with a missing month still has three parts and
    // fails at the conversion below. A year of two digits is refused here.
    if (partes.size() != 3 || partes[2].size() != 4)
        return QDate();
    bool ok[3] = {};
    const int dia = partes[0].toInt(&ok[0]);
    const int mes = partes[1].toInt(&ok[1]);
    const int ano = partes[2].toInt(&ok[2]);
    // The sizes are checked besides the conversion because "001" would convert to 1.
    if (!ok[0] || !ok[1] || !ok[2] || partes[0].isEmpty() || partes[0].size() > 2 || partes[1].size() > 2)
        return QDate();
    // The calendar check is left to QDate: day 31 of month 2 gives an invalid date, which the
    // caller tests for.
    return QDate(ano, mes, dia);
}

// Needed next to toInt and toLongLong, which also accept a sign. Only "0" to "9" count, and an
// empty text is refused.
bool djo_SoDigitos(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The last position a record's fields reach: a shorter line was cut.
int djo_Largura(const TRegistroDJO &registro)
{
    // Takes the largest end, so the fields need not be listed by position. For layout 192 the last
    // field starts at 115 with width 17, which gives 131.
    int largura = 0;
    for (const TCampoDJO &campo : registro.Campos)
        largura = std::max(largura, campo.Inicio + campo.Largura - 1);
    return largura;
}

// A line's fields as the values of its record.
QVariantList djo_Valores(const QString &linha, const TRegistroDJO &registro, int numeroLinha)
{
    const int largura = djo_Largura(registro);
    // A longer line is accepted and its surplus ignored. A cut one must be refused here, because a
    // shortened amount can still look valid: "00000000000012345" is 123.45, but without its last
    // two digits it would be read as 1.23.
    if (linha.size() < largura)
        throw EErroConversao(QStringLiteral("Linha %1: a linha tem %2 caracteres, menos que os %3 do seu registro; "
                                            "o arquivo está incompleto.")
                                 .arg(numeroLinha)
                                 .arg(linha.size())
                                 .arg(largura));
    // The values keep the order of registro.Campos. djo_Repetidos finds its two fields by that
    // order, and the insert matches values to columns by it.
    QVariantList valores;
    valores.reserve(qsizetype(registro.Campos.size()));
    for (const TCampoDJO &campo : registro.Campos)
        valores.append(LerCampoDJO(linha, campo, numeroLinha));
    return valores;
}

// The deposits (account or number, and instalment) met so far in one
// scope of a file: a deposit listed twice refuses the file.
class djo_Repetidos
{
public:
    // chave and parcela are the positions of the two fields among the
    // record's values.
    djo_Repetidos(int chave, int parcela)
        : FChave(chave)
        , FParcela(parcela)
    {
    }
    void Verificar(const QVariantList &valores, int numeroLinha)
    {
        // Text fields arrive with their padding, so the number is trimmed before it is compared;
        // the instalment is compared as a number.
        const QString deposito = valores.at(FChave).toString().trimmed();
        const int parcela = valores.at(FParcela).toInt();
        const auto [onde, nova] = FLinhas.try_emplace(std::pair(deposito, parcela), numeroLinha);
        if (!nova)
            throw EErroConversao(QStringLiteral("Linha %1: o depósito %2, parcela %3, repete o da linha %4.")
                                     .arg(numeroLinha)
                                     .arg(deposito)
                                     .arg(parcela)
                                     .arg(onde->second));
    }
    // Starts a new scope, as djo_190 does at each process header.
    void Limpar() { FLinhas.clear(); }

private:
    int FChave;
    int FParcela;
    // From deposit and instalment to the number of the line where the pair was first met.
    std::map<std::pair<QString, int>, int> FLinhas;
};

// Every line but the first and the last, each a row of the record.
TLinhasDJO djo_Detalhes(const TRegistroDJO &registro, const QStringList &linhas, djo_Repetidos *repetidos)
{
    TLinhasDJO lidas;
    lidas.Registro = &registro;
    // i counts from zero and the messages count lines from 1, hence i + 1. A file with just a
    // header and a trailer gives no rows and is not an error.
    for (qsizetype i = 1; i + 1 < linhas.size(); ++i) {
        lidas.Valores.append(djo_Valores(linhas[i], registro, int(i) + 1));
        // The check runs right after the line is added; if it throws, the rows read so far are
        // dropped with the exception.
        if (repetidos)
            repetidos->Verificar(lidas.Valores.constLast(), int(i) + 1);
    }
    return lidas;
}

// Walks the file in groups, an "A" line and the "B" lines right below it. For the sequence A, B,
// B, A, B the result has two "A" rows and three "B" rows, with Cabecalhos 0, 0, 1.
QList<TLinhasDJO> djo_190(const QStringList &linhas)
{
    TLinhasDJO a{&djo_190A, {}, {}};
    TLinhasDJO b{&djo_190B, {}, {}};
    // An account's instalment once per process.
    djo_Repetidos repetidos(0, 1);
    qsizetype i = 6;
    const qsizetype fim = linhas.size() - 1;   // the trailer
    while (i < fim) {
        // Between groups, lines that do not start with "A" are passed over.
        if (!linhas[i].startsWith(QLatin1Char('A'))) {
            ++i;
            continue;
        }
        a.Valores.append(djo_Valores(linhas[i], djo_190A, int(i) + 1));
        // The index of the header just added, not a database key: the keys do not exist yet, and
        // the import adds the first one to this index.
        const int cabecalho = int(a.Valores.size()) - 1;
        // The same account and instalment may appear again under another header.
        repetidos.Limpar();
        // The first ++i steps off the "A" line. The loop stops on the first line that is not a
        // "B", which may be the next header, so the outer loop must look at it without advancing.
        for (++i; i < fim && linhas[i].startsWith(QLatin1Char('B')); ++i) {
            b.Valores.append(djo_Valores(linhas[i], djo_190B, int(i) + 1));
            b.Cabecalhos.append(cabecalho);
            repetidos.Verificar(b.Valores.constLast(), int(i) + 1);
        }
    }
    // "A" goes first because the import needs its keys before it can write the "B" rows.
    return {a, b};
}

QList<TLinhasDJO> djo_184Lidos(const QStringList &linhas)
{
    // All seven tables are created up front, so tabelas[n - 1] exists for each type and the result
    // has the same order as djo_184, even where a table stays empty.
    QList<TLinhasDJO> tabelas;
    for (const TRegistroDJO &registro : djo_184)
        tabelas.append(TLinhasDJO{&registro, {}, {}});
    // A balance once per account and instalment.
    djo_Repetidos saldos(2, 3);
    for (qsizetype i = 1; i + 1 < linhas.size(); ++i) {
        // The type is the first character of the line. A blank line gives an empty type and is
        // refused by the digit test below.
        const QString tipo = linhas[i].left(1);
        if (!djo_SoDigitos(tipo))
            throw EErroConversao(
                QStringLiteral("Linha %1: tipo de registro inválido \"%2\".").arg(i + 1).arg(tipo));
        const int n = tipo.toInt();
        // A detail line of type 0, 8 or 9 has no table here and is skipped without an error,
        // unlike a type that is not a digit.
        if (n < 1 || n > 7)
            continue;
        tabelas[n - 1].Valores.append(djo_Valores(linhas[i], djo_184[n - 1], int(i) + 1));
        // Only balances are checked for repeats; the other types are movements, and the same
        // account and instalment may have several. Positions 2 and 3 of the values are
        // nr_conta_judicial and nr_parcela_deposito.
        if (n == 1)
            saldos.Verificar(tabelas[0].Valores.constLast(), int(i) + 1);
    }
    return tabelas;
}

// A file is taken only whole: its first line is the header (record "0")
// and its last the trailer (record "9"); a file cut anywhere lacks one of
// them or has a detail line shorter than its record.
void djo_Inteiro(const QStringList &linhas)
{
    // The list must not be empty when it gets here; LerRegistrosDJO checks that first.
    if (!linhas.constFirst().startsWith(QLatin1Char('0')))
        throw EErroConversao(QStringLiteral("Linha 1: o arquivo não começa pelo registro de cabeçalho (tipo \"0\")."));
    if (linhas.size() < 2 || !linhas.constLast().startsWith(QLatin1Char('9')))
        throw EErroConversao(QStringLiteral("Linha %1: o arquivo não termina pelo registro de trailer (tipo \"9\"); "
                                            "o arquivo está incompleto.")
                                 .arg(linhas.size()));
}

} // namespace

// The position of a line in this list, plus 1, is the line number used in the error messages, so
// no line may be dropped from the list afterwards.
QStringList LinhasDJO(const QString &texto)
{
    return LinhasTexto(texto);
}

QString TrechoDJO(const QString &linha, int inicio, int largura)
{
    // Positions in the layouts count from 1 and mid counts from 0. Past the end of the line mid
    // returns a shorter or empty text, not an error, so a short first line simply gives a layout
    // that no importer takes.
    return linha.mid(inicio - 1, largura);
}

// Gives a string, an int, a double or a QDateTime, according to the field's type. The error
// messages quote the text as it stands in the file, with its spaces, while the checks use the
// trimmed one.
QVariant LerCampoDJO(const QString &linha, const TCampoDJO &campo, int numeroLinha)
{
    const QString trecho = TrechoDJO(linha, campo.Inicio, campo.Largura);
    // Text is returned with its full width, padding included; code that compares it has to trim
    // it, as djo_Repetidos does.
    if (campo.Tipo == T::Texto)
        return trecho;
    const QString limpo = trecho.trimmed();
    switch (campo.Tipo) {
    case T::Numero:
    case T::NumeroOuZero: {
        // Only a blank field becomes zero. Other text that is not a number is still an error for
        // NumeroOuZero.
        if (limpo.isEmpty() && campo.Tipo == T::NumeroOuZero)
            return 0;
        bool ok = false;
        const int numero = limpo.toInt(&ok);
        // Both tests are needed: "+5" converts but is not all digits, and "99999999999" is all
        // digits but does not fit an int.
        if (!ok || !djo_SoDigitos(limpo))
            djo_Invalido("número inválido", trecho, campo, numeroLinha);
        return numero;
    }
    case T::Valor:
    case T::ValorOuZero: {
        // Digits only: a sign, even "+", is no amount of these files.
        if (limpo.startsWith(QLatin1Char('-')) || limpo.startsWith(QLatin1Char('+')))
            djo_Invalido("valor com sinal", trecho, campo, numeroLinha);
        bool ok = false;
        const qlonglong centavos = limpo.toLongLong(&ok);
        if (!ok || !djo_SoDigitos(limpo)) {
            // Wider than NumeroOuZero: a blank and also any text that is not a number count as
            // zero. A signed amount does not reach this point, as it was refused above for both
            // types.
            if (campo.Tipo == T::ValorOuZero)
                return 0.0;
            djo_Invalido("valor inválido", trecho, campo, numeroLinha);
        }
        // The last two digits are cents: "00000000000012345" is 12345 cents, so 123.45. The 17
        // digits of an amount fit a qlonglong with room to spare.
        return double(centavos) / 100.0;
    }
    case T::DataOuZero:
        // A blank gives a fixed date instead of a null, so the column still receives a value. Only
        // a blank does: "00.00.0000" goes on to the check below and is refused.
        if (limpo.isEmpty())
            return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
        [[fallthrough]];
    case T::Data: {
        const QDate data = djo_Data(limpo);
        if (!data.isValid())
            djo_Invalido("data inválida", trecho, campo, numeroLinha);
        // Midnight, the same form the import gives to the movement date.
        return QDateTime(data, QTime(0, 0));
    }
    case T::Texto:
        break;
    }
    return trecho;
}

QString LayoutDJO(const QStringList &linhas, bool recuo184)
{
    // Guards the access to the first line below, so callers may pass an empty file and get an
    // error that says so.
    if (linhas.isEmpty())
        throw EErroConversao(QStringLiteral("O arquivo está vazio."));
    const QString &primeira = linhas.constFirst();
    QString layout = TrechoDJO(primeira, 6, 3);
    // Looks at positions 11 to 13 only if positions 6 to 8 do not start with "19", so that files
    // of the 19x layouts keep their own number even when the layout 184 importer asks.
    if (recuo184 && !layout.startsWith(QLatin1String("19")))
        layout = TrechoDJO(primeira, 11, 3);
    // Layout 190 alone is not enough to tell the file's content, so positions 36 and 37 are added:
    // "190" and "10" give "19010".
    if (layout == QLatin1String("190"))
        layout += TrechoDJO(primeira, 36, 2);
    return layout;
}

QDate MovimentoDJO(const QStringList &linhas, const QString &layout)
{
    // Both values count from 1. The date takes 10 positions: 38 to 47 of the first line for 191
    // and 192, 42 to 51 of it for 184, and 16 to 25 of the fourth line for 190.
    int linha = 1;
    int inicio = 0;
    if (layout == QLatin1String("191") || layout == QLatin1String("192")) {
        inicio = 38;
    } else if (layout.startsWith(QLatin1String("190"))) {
        // Holds for each sub-code of 190, not only for 10.
        linha = 4;
        inicio = 16;
    } else if (layout == QLatin1String("184")) {
        inicio = 42;
    } else {
        throw EErroConversao(QStringLiteral("Layout \"%1\" desconhecido.").arg(layout));
    }
    // Guards the access below: a 190 file with three lines ends here with a message instead of
    // reading past the list.
    if (linhas.size() < linha)
        throw EErroConversao(QStringLiteral("O arquivo não tem a linha %1, com a data do movimento.").arg(linha));
    // A field made for this one reading, so that the date goes through the same checks as the
    // record fields and an error names the line and the positions.
    const TCampoDJO campo{"DTMOVIMENTO", inicio, 10, T::Data};
    return LerCampoDJO(linhas[linha - 1], campo, linha).toDateTime().date();
}

const TRegistroDJO &RegistroDJO191()
{
    return djo_191;
}

const TRegistroDJO &RegistroDJO192()
{
    return djo_192;
}

// Returns the constant itself, not a copy; the import compares its address to know when the "A"
// rows were written.
const TRegistroDJO &RegistroDJO190A()
{
    return djo_190A;
}

const TRegistroDJO &RegistroDJO190B()
{
    return djo_190B;
}

// Expects a type from 1 to 7, and gives the record that djo_184Lidos uses for lines of that type.
const TRegistroDJO &RegistroDJO184(int tipo)
{
    return djo_184[tipo - 1];
}

// An unknown layout gives an empty list, where MovimentoDJO throws. For a known one, the whole
// file is checked for header and trailer before any detail line is read.
QList<TLinhasDJO> LerRegistrosDJO(const QString &layout, const QStringList &linhas)
{
    const bool conhecido = layout == QLatin1String("191") || layout == QLatin1String("192")
                           || layout == QLatin1String("19010") || layout == QLatin1String("184");
    if (!conhecido)
        return {};
    if (linhas.isEmpty())
        throw EErroConversao(QStringLiteral("O arquivo está vazio."));
    djo_Inteiro(linhas);
    if (layout == QLatin1String("191")) {
        // Positions 1 and 2 of the values are NRDEPOSITO and NRPARCELA in the layout 191 table;
        // moving fields there means changing these numbers. The scope is the whole file.
        djo_Repetidos repetidos(1, 2);
        return {djo_Detalhes(djo_191, linhas, &repetidos)};
    }
    // No repeat check: one deposit and instalment can have more than one redemption in a file.
    if (layout == QLatin1String("192"))
        return {djo_Detalhes(djo_192, linhas, nullptr)};
    if (layout == QLatin1String("19010"))
        return djo_190(linhas);
    if (layout == QLatin1String("184"))
        return djo_184Lidos(linhas);
    return {};
}
