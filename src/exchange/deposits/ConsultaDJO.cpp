/*
 * Sets up the data sets through which the stored judicial deposits are browsed. For most sets one
 * column table feeds both consdjo_Select, which writes the statement, and consdjo_Preparar, which
 * adds the fields, so the two agree in names and order; the two statements on KOLT_DJO190A are
 * written by hand and must be kept in step with their tables. A detail set is tied to its master
 * through parameters named like the master's fields, so renaming a column in a master's table also
 * breaks the statement that follows it.
 */
#include "ConsultaDJO.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"

#include <span>

namespace {

// The kind decides everything a column gets beyond its name and title: field type, width,
// alignment and format in consdjo_Preparar, and through the field type also whether
// ColunasValorDJO lists it.
enum class TTipoColuna { Texto, Numero, Valor, Data };

// A column without a title is read and not shown.
struct TColuna
{
    // Serves both as the column in the select and as the name of the field, so it must match what
    // the statement returns, aliases included.
    const char *Nome;
    TTipoColuna Tipo;
    // Read as UTF-8, since the titles carry accents, while Nome is read as Latin-1. It must not be
    // null: its first character is tested to tell whether the column is shown, so a hidden column
    // takes "".
    const char *Rotulo;
};

using K = TTipoColuna;

// NRDEPOSITO and NRPARCELA must stay in this table, because the redemptions statement has
// parameters with these two names.
const TColuna consdjo_Entradas[] = {
    {"ID", K::Numero, ""},
    {"IDARQUIVO", K::Numero, "Arquivo"},
    {"DTDEPOSITO", K::Data, "Data Depósito"},
    {"NRDEPOSITO", K::Texto, "Nr. Depósito"},
    {"NRPARCELA", K::Numero, "Parcela"},
    {"VLRDEPOSITO", K::Valor, "Vl. Depósito"},
    {"VLRJUROS", K::Valor, "Vl. Juros"},
    {"VLRCORRECAO", K::Valor, "Vl. Correção"},
    {"VLRATUALIZADO", K::Valor, "Vl. Atualizado"},
    {"VLRBB", K::Valor, "Vl. BB"},
    {"VLRFUNDO", K::Valor, "Vl. Fundo"},
    {"VLRGOVERNO", K::Valor, "Vl. Governo"},
    {"NRPROCESSO", K::Texto, "Nr. Processo"},
    {"NMTRIBUNAL", K::Texto, "Tribunal"},
    {"NMCOMARCA", K::Texto, "Comarca"},
    {"NMORGAO", K::Texto, "Órgão"},
    {"PREFDEPENDENCIA", K::Numero, "Pref. Dependência"},
    {"NMREU", K::Texto, "Réu"},
    {"CPFREU", K::Texto, "CPF Réu"},
    {"NMAUTOR", K::Texto, "Autor"},
    {"CPFAUTOR", K::Texto, "CPF Autor"},
    {"NRGUIA", K::Texto, "Nr. Guia"},
};

const TColuna consdjo_Resgates[] = {
    {"ID", K::Numero, ""},
    {"IDARQUIVO", K::Numero, "Arquivo"},
    {"DTDEPOSITO", K::Data, "Data Depósito"},
    {"NRDEPOSITO", K::Texto, "Nr. Depósito"},
    {"NRPARCELA", K::Numero, "Parcela"},
    {"TPRESGATE", K::Texto, "Tipo Resgate"},
    {"VLRRESGATE", K::Valor, "Vl. Resgate"},
    {"VLRJUROS", K::Valor, "Vl. Juros"},
    {"VLRCORRECAO", K::Valor, "Vl. Correção"},
    {"VLRIR", K::Valor, "Vl. IR"},
    {"VLRLIQUIDO", K::Valor, "Vl. Líquido"},
    {"VLRFUNDO", K::Valor, "Vl. Fundo"},
};

// NRPROCESSO repeats on each row and has no title, yet it is selected because the headers
// statement needs it, with DTMOVIMENTO, from the current date row.
const TColuna consdjo_Datas[] = {
    {"NRPROCESSO", K::Texto, ""},
    {"DTMOVIMENTO", K::Data, "Data"},
};

// IDCABECALHO is an alias of ID given by the statement in PrepararCabecalhosDJO. Passing this
// table to consdjo_Select would ask KOLT_DJO190A for a column under the alias.
const TColuna consdjo_Cabecalhos[] = {
    {"IDCABECALHO", K::Numero, ""},
    {"IDARQUIVO", K::Numero, "Arquivo"},
    {"DTMOVIMENTO", K::Data, "Data Movimento"},
    {"NRPROCESSO", K::Texto, "Nr. Processo"},
    {"NMTRIBUNAL", K::Texto, "Tribunal"},
    {"NMCOMARCA", K::Texto, "Comarca"},
    {"NMORGAO", K::Texto, "Órgão"},
    {"PREFDEPENDENCIA", K::Numero, "Pref. Dependência"},
    {"NMRECLAMANTE", K::Texto, "Reclamante"},
    {"CPFRECLAMANTE", K::Texto, "CPF Reclamante"},
    {"NMRECLAMADO", K::Texto, "Reclamado"},
    {"CPFRECLAMADO", K::Texto, "CPF Reclamado"},
};

// Here IDCABECALHO is a stored column, the key of the "A" row the instalment belongs to. The
// import also stores CDPRDBNC, which is not browsed.
const TColuna consdjo_Parcelas[] = {
    {"ID", K::Numero, ""},
    {"IDCABECALHO", K::Numero, "Entrada"},
    {"IDARQUIVO", K::Numero, "Arquivo"},
    {"CCJUDICIAL", K::Texto, "Conta Corrente Judicial"},
    {"NRPARCELA", K::Numero, "Parcela"},
    {"NRGUIA", K::Texto, "Nr. Guia"},
    {"DTDEPOSITO", K::Data, "Data Depósito"},
    {"VLRSALDOCAPITAL", K::Valor, "Vl. Saldo Capital"},
    {"VLRCORRECAO", K::Valor, "Vl. Correção"},
    {"VLRJUROS", K::Valor, "Vl. Juros"},
    {"VLRSALDOCORRIGIDO", K::Valor, "Vl. Saldo Corrigido"},
    {"VLRIR", K::Valor, "Vl. IR"},
    {"DTPROCESSAMENTO", K::Data, "Data Processamento"},
    {"NRSEQLEGTRAB", K::Numero, "Nr. Seq. Legislação Trabalhista"},
    {"NRLEITRAB", K::Numero, "Nr. Lei Trabalhista"},
};

// NR_CONTA_JUDICIAL and NR_PARCELA_DEPOSITO are what the layout 184 redemptions follow.
const TColuna consdjo_Saldos184[] = {
    {"ID", K::Numero, ""},
    {"ID_ARQUIVO", K::Numero, "Id Arquivo"},
    {"NR_PREFIXO_AGENCIA", K::Numero, "Nr. Prefixo Agência"},
    {"NM_AGENCIA", K::Texto, "Nome da Agência"},
    {"NR_CONTA_JUDICIAL", K::Texto, "Nr. Conta Judicial"},
    {"NR_PARCELA_DEPOSITO", K::Numero, "Nr. Parcela Depósito"},
    {"DT_SALDO_DEPOSITO", K::Data, "Data"},
    {"NR_PROCESSO", K::Texto, "Nr. Processo"},
    {"NM_TRIBUNAL", K::Texto, "Tribunal"},
    {"UF_JUSTICA", K::Texto, "UF"},
    {"NM_COMARCA", K::Texto, "Comarca"},
    {"NM_ORGAO", K::Texto, "Órgão"},
    {"DS_NATUREZA_ACAO", K::Texto, "Natureza Ação"},
    {"NR_GUIA", K::Texto, "Nr. Guia"},
    {"DT_GUIA", K::Data, "Data da Guia"},
    {"TP_IR", K::Numero, "Tipo IR"},
    {"NM_RECLAMADO", K::Texto, "Nome do Reclamado"},
    {"CPF_CNPJ_RECLAMADO", K::Texto, "CPF / CNPJ Reclamado"},
    {"NM_ADVOGADO_RECLAMADO", K::Texto, "Nome do Advogado do Reclamado"},
    {"NM_RECLAMANTE", K::Texto, "Nome do Reclamante"},
    {"CPF_CNPJ_RECLAMANTE", K::Texto, "CPF / CNPJ Reclamante"},
    {"NM_ADVOGADO_RECLAMANTE", K::Texto, "Nome do Advogado do Reclamante"},
    {"CD_DEPOSITANTE", K::Numero, "Código do Depositante"},
    {"VLR_ORIGINAL_APLICADO", K::Valor, "Valor Original Aplicado"},
    {"VLR_SALDO_CAPITAL", K::Valor, "Valor Saldo Capital"},
    {"VLR_JUROS", K::Valor, "Juros"},
    {"VLR_CORRECAO_MONETARIA", K::Valor, "Correção Monetária"},
    {"VLR_BRUTO_PAGO", K::Valor, "Valor Bruto Pago"},
    {"VLR_IR_PAGO", K::Valor, "IR Pago"},
    {"CD_BB_TRIBUNAL_JUSTICA", K::Numero, "Tribunal de Justiça (Código BB)"},
    {"CD_BB_COMARCA_JUSTICA", K::Numero, "Comarca (Código BB)"},
    {"CD_BB_ORGAO_JUSTICA", K::Numero, "Órgão (Código BB)"},
    {"CD_BB_NATUREZA_ACAO_JUDICIAL", K::Numero, "Natureza da Ação Judicial (Código BB)"},
    {"TP_MODALIDADE", K::Numero, "Tipo da Modalidade"},
};

// The account and the instalment are not listed, although the statement filters by them: a
// condition may name columns that are not selected, and the master already shows both.
const TColuna consdjo_Resgates184[] = {
    {"ID", K::Numero, ""},
    {"ID_ARQUIVO", K::Numero, "Id Arquivo"},
    {"DT_RESGATE_PERIODO", K::Data, "Data Resgate"},
    {"VLR_CAPITAL", K::Valor, "Capital"},
    {"VLR_JUROS", K::Valor, "Juros"},
    {"VLR_CORRECAO", K::Valor, "Correção"},
    {"VLR_IMPOSTO_RENDA", K::Valor, "Imposto de Renda"},
};

// The select of the columns, in order, from the table, with the rest of
// the statement (its condition and order).
QString consdjo_Select(std::span<const TColuna> colunas, const char *tabela, const char *resto)
{
    QStringList nomes;
    for (const TColuna &coluna : colunas)
        nomes.append(QString::fromLatin1(coluna.Nome));
    // For the instalments this gives "select ID, IDCABECALHO, ... from KOLT_DJO190B where
    // IDCABECALHO = :IDCABECALHO order by ID". The three texts go in with a single arg call, so
    // none of them is searched again for place markers.
    return QStringLiteral("select %1 from %2 %3")
        .arg(nomes.join(QStringLiteral(", ")), QString::fromLatin1(tabela), QString::fromLatin1(resto));
}

void consdjo_Preparar(TConjuntoDados &dados, const QString &sql, std::span<const TColuna> colunas,
                      TConjuntoDados *mestre = nullptr)
{
    dados.DefinirConexao(AliasPadrao);
    dados.DefinirSQL(sql);
    for (const TColuna &coluna : colunas) {
        // Type and display width in characters, by kind.
        QMetaType::Type tipo = QMetaType::QString;
        // The starting values are those of Texto, which is why its case below changes nothing. CPF
        // numbers, accounts and guides are Texto too, which keeps their leading zeros.
        int largura = 22;
        switch (coluna.Tipo) {
        case K::Numero: tipo = QMetaType::Int; largura = 9; break;
        case K::Valor: tipo = QMetaType::Double; largura = 18; break;
        case K::Data: tipo = QMetaType::QDateTime; largura = 11; break;
        case K::Texto: break;
        }
        // A column with an empty title still becomes a field, only not a visible one, so that keys
        // such as ID can be read by code and by detail sets.
        TCampo campo = NovoCampo(QString::fromLatin1(coluna.Nome), tipo, QString::fromUtf8(coluna.Rotulo),
                                 *coluna.Rotulo != '\0', 0, largura);
        // Texto and Data keep the alignment that NovoCampo gives them.
        if (coluna.Tipo == K::Numero || coluna.Tipo == K::Valor)
            campo.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
        if (coluna.Tipo == K::Valor)
            campo.FormatoExibicao = QStringLiteral("R$ ,0.00");
        // The fields are added in the order of the table, which is also the order of the selected
        // columns.
        dados.AdicionarCampo(campo);
    }
    // Without a master, the parameters a statement has are left for the caller to give, as with
    // NRPROCESSO in PrepararDatasDJO.
    if (mestre)
        dados.DefinirMestre(mestre);
}

} // namespace

void PrepararEntradasDJO(TConjuntoDados &dados)
{
    consdjo_Preparar(dados, consdjo_Select(consdjo_Entradas, "KOLT_DJO191_LANCAMENTOS", "order by ID"), consdjo_Entradas);
    dados.DefinirCamposChave(QStringLiteral("ID"));
}

// The match is by deposit number and instalment, not by file: for instalment 2 of a deposit, all
// its stored redemptions appear, whichever files brought them.
void PrepararResgatesDJO(TConjuntoDados &dados, TConjuntoDados *entradas)
{
    consdjo_Preparar(dados,
                     consdjo_Select(consdjo_Resgates, "KOLT_DJO192_LANCAMENTOS",
                                    "where NRDEPOSITO = :NRDEPOSITO and NRPARCELA = :NRPARCELA order by ID"),
                     consdjo_Resgates, entradas);
}

// A process can have several headers on one date; "distinct" makes them one row here, and
// PrepararCabecalhosDJO then lists each of them. This set has no master, so the caller must give
// NRPROCESSO.
void PrepararDatasDJO(TConjuntoDados &dados)
{
    consdjo_Preparar(dados,
                     QStringLiteral("select distinct NRPROCESSO, DTMOVIMENTO from KOLT_DJO190A "
                                    "where NRPROCESSO = :NRPROCESSO order by DTMOVIMENTO desc"),
                     consdjo_Datas);
}

void PrepararCabecalhosDJO(TConjuntoDados &dados, TConjuntoDados *datas)
{
    // ID is renamed because the instalments look for a master field called IDCABECALHO; without
    // the alias they would have nothing to follow.
    consdjo_Preparar(dados,
                     QStringLiteral("select ID as IDCABECALHO, IDARQUIVO, DTMOVIMENTO, NRPROCESSO, NMTRIBUNAL, "
                                    "NMCOMARCA, NMORGAO, PREFDEPENDENCIA, NMRECLAMANTE, CPFRECLAMANTE, NMRECLAMADO, "
                                    "CPFRECLAMADO from KOLT_DJO190A "
                                    "where NRPROCESSO = :NRPROCESSO and DTMOVIMENTO = :DTMOVIMENTO order by ID"),
                     consdjo_Cabecalhos, datas);
}

// Relies on the import having written each header's key into the IDCABECALHO of its instalments.
void PrepararParcelasDJO(TConjuntoDados &dados, TConjuntoDados *cabecalhos)
{
    consdjo_Preparar(dados,
                     consdjo_Select(consdjo_Parcelas, "KOLT_DJO190B", "where IDCABECALHO = :IDCABECALHO order by ID"),
                     consdjo_Parcelas, cabecalhos);
}

void PrepararSaldosDJO184(TConjuntoDados &dados)
{
    consdjo_Preparar(dados, consdjo_Select(consdjo_Saldos184, "KOLT_DJO18401", "order by ID"), consdjo_Saldos184);
    dados.DefinirCamposChave(QStringLiteral("ID"));
}

// As with the other redemptions, rows are matched by account and instalment, without regard to the
// file they came from.
void PrepararResgatesDJO184(TConjuntoDados &dados, TConjuntoDados *saldos)
{
    consdjo_Preparar(dados,
                     consdjo_Select(consdjo_Resgates184, "KOLT_DJO18403",
                                    "where NR_CONTA_JUDICIAL = :NR_CONTA_JUDICIAL "
                                    "and NR_PARCELA_DEPOSITO = :NR_PARCELA_DEPOSITO order by ID"),
                     consdjo_Resgates184, saldos);
}

// Tells amounts by the Double type, which consdjo_Preparar gives to Valor columns alone, so an Int
// such as NRPARCELA is never summed. For the instalments the result is VLRSALDOCAPITAL,
// VLRCORRECAO, VLRJUROS, VLRSALDOCORRIGIDO and VLRIR; for the dates it is empty. A set whose
// fields were not yet added also gives an empty list.
QStringList ColunasValorDJO(const TConjuntoDados &dados)
{
    QStringList valores;
    for (const TCampo &campo : dados.Campos())
        if (campo.Tipo == QMetaType::Double)
            valores.append(campo.Nome);
    return valores;
}
