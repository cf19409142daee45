/*
 * Fills the lists of what the municipality's other modules hold about one person: properties,
 * businesses and partners, credits, taxes, active debt and schooling. Each opening function
 * declares the fields of the caller's data set, gives it a query and the person as parameter, and
 * opens it; credits differ, being read through a separate query and copied row by row with a
 * computed balance. The tab list pairs each kind of data with the parameter that shows or hides
 * it. The small calculation and text functions at the end serve the lists' computed and translated
 * columns.
 */
#include "DadosVinculadosPessoa.h"

#include "Banco.h"
#include "ConjuntoDados.h"
#include "Constantes.h"
#include "FuncoesMatematicas.h"
#include "Parametros.h"

#include <cmath>

namespace {

const QString dvp_ModuloParametros = QStringLiteral("DRYX");

// ---- The lists

// Owners and promissory buyers, one member each; the street's title and
// prefix are codes of the descriptive tables 27 and 26.
const QString dvp_SQLImoveis = QStringLiteral(
    "select 'Proprietario' as TIPO, I.I000 as SIGLA, I.I002, L.L001 as SECAOQUADRA,\n"
    "       T.DESCRICAO as TITULO, P.DESCRICAO as PREFIXO, L.L004 as ENDERECO,\n"
    "       I.I007 as NUMERO, I.I008 as COMPLEMTO, B.B001 as BAIRRO\n"
    "from DRYX_IMOVEIS I\n"
    "left join DRYX_LOGRA L on (L.REFERENCIAL = I.I002)\n"
    "left join DRYX_BAIRROS B on (B.B000 = L.L005)\n"
    "left join UVE_TABELAS_DESCRITIVAS T on (T.ID = 27 and T.CHAVE = L.L002)\n"
    "left join UVE_TABELAS_DESCRITIVAS P on (P.ID = 26 and P.CHAVE = L.L003)\n"
    "where I.I001 = :P000\n"
    "union all\n"
    "select 'Compromissario' as TIPO, I.I000 as SIGLA, I.I002, L.L001 as SECAOQUADRA,\n"
    "       T.DESCRICAO as TITULO, P.DESCRICAO as PREFIXO, L.L004 as ENDERECO,\n"
    "       I.I007 as NUMERO, I.I008 as COMPLEMTO, B.B001 as BAIRRO\n"
    "from DRYX_IMOVEIS I\n"
    "left join DRYX_LOGRA L on (L.REFERENCIAL = I.I002)\n"
    "left join DRYX_BAIRROS B on (B.B000 = L.L005)\n"
    "left join UVE_TABELAS_DESCRITIVAS T on (T.ID = 27 and T.CHAVE = L.L002)\n"
    "left join UVE_TABELAS_DESCRITIVAS P on (P.ID = 26 and P.CHAVE = L.L003)\n"
    "where I.I011 = :P000_TEXTO");

// Starts from the partnerships, so the person appears here as a partner and gets one row for each.
// The left join keeps a partnership whose business isn't found, with blank columns. The alias
// INCRICAO must stay spelled like the field declared in AbrirComercioPessoa.
const QString dvp_SQLComercio = QStringLiteral(
    "select B.M000 as INCRICAO, B.M002 as FANTASIA, B.M009 as CNPJ, B.M010 as CPF\n"
    "from DRYX_SOCIOS A\n"
    "left join DRYX_MOBILIARIO B on (A.REFERENCIAL_MOB = B.REFERENCIAL)\n"
    "where A.CODIGO_SOCIO = :P000");

// Goes the opposite way to dvp_SQLComercio: finds the businesses whose M001 is the person and
// lists their partners. Testing the partner with "in" gives one row per business and partner even
// if the partnership is recorded twice; a partner of two such businesses still shows twice.
const QString dvp_SQLSocios = QStringLiteral(
    "select B.P000 as CODIGO, B.P001 as NOME, B.P003 as CPF, B.P004 as RG\n"
    "from DRYX_MOBILIARIO A, DRYX_PESSOAS B\n"
    "where (A.M001 = :P000)\n"
    "  and (B.P000 in (select C.CODIGO_SOCIO from DRYX_SOCIOS C where C.REFERENCIAL_MOB = A.REFERENCIAL))");

// The sums of the finance entries of one commitment (its number and year):
// cancelled (the types given), paid and reverted.
QString dvp_SomasItens(const QString &numero, const QString &ano, const QString &cancelamento)
{
    // Alias A belongs to the enclosing query, so whichever select uses this text must name its
    // main table A. The coalesce turns the null sum of no entries into 0. The four texts are
    // filled in by a single arg call, which doesn't look for markers inside the texts it inserts.
    const QString soma = QStringLiteral(
        "       coalesce((select sum(D.VALOR) from FIN_EXECUCAO_LANCAMENTO_ITENS D\n"
        "                 where D.COMPETENCIA = A.COMPETENCIA and D.NUM_EMPENHO = %1\n"
        "                   and D.ANO_EMPENHO = %2 and D.TIPO_LANCAMENTO in (%3)), 0) as %4");
    // Commas go between the sums and not after the last one, because "from" follows directly.
    return soma.arg(numero, ano, cancelamento, QStringLiteral("CANCELAMENTO")) + QStringLiteral(",\n")
           + soma.arg(numero, ano, QStringLiteral("'73', '74'"), QStringLiteral("PAGO")) + QStringLiteral(",\n")
           + soma.arg(numero, ano, QStringLiteral("'78', '79'"), QStringLiteral("REVERTIDO")) + QStringLiteral("\n");
}

// Commitments of the competence (entry type 31) and remaining payables;
// the commitment's year is the competence's.
QString dvp_SQLCreditos()
{
    // The first four characters of the competence are the year: "202403" gives 2024. The cast
    // makes it comparable with the integer year of the entries.
    const QString anoEmpenho = QStringLiteral("cast(substring(A.COMPETENCIA from 1 for 4) as integer)");
    // The arg call applies to this first literal alone, before the pieces are joined. Both halves
    // of the union must keep the same columns in the same order, and since the sort is by position
    // (commitment, kind, year), moving a column changes the order of the list. The two halves
    // count different entry types as cancelled.
    return QStringLiteral("select 'Empenho' as TIPO, A.NUM_EMPENHO as EMPENHO, %1 as ANO,\n"
                          "       B.DATA_LANCAMENTO, A.VENCIMENTO, C.VALOR,\n")
               .arg(anoEmpenho)
           + dvp_SomasItens(QStringLiteral("A.NUM_EMPENHO"), anoEmpenho, QStringLiteral("'51'"))
           + QStringLiteral("from FIN_EXECUCAO_EMPENHOS A\n"
                            "join FIN_EXECUCAO_LANCAMENTO B on (B.REFERENCIAL = A.REF_LANCAMENTO)\n"
                            "join FIN_EXECUCAO_LANCAMENTO_ITENS C on (B.REFERENCIAL = C.REF_LANCAMENTO)\n"
                            "where A.COMPETENCIA = :COMPETENCIA and B.COMPETENCIA = :COMPETENCIA\n"
                            "  and C.COMPETENCIA = :COMPETENCIA and C.TIPO_LANCAMENTO = '31'\n"
                            "  and A.CODIGO_FORNECEDOR = :P000\n"
                            "union all\n"
                            "select 'Resto a Pagar' as TIPO, A.NUM_DOCUMENTO as EMPENHO, A.ANO_EMPENHO as ANO,\n"
                            "       A.DATA_ORIGEM as DATA_LANCAMENTO, A.VENCIMENTO, A.VALOR_RESTO_ATUAL as VALOR,\n")
           + dvp_SomasItens(QStringLiteral("A.NUM_DOCUMENTO"), QStringLiteral("A.ANO_EMPENHO"), QStringLiteral("'85'"))
           + QStringLiteral("from FIN_EXECUCAO_RESTO_PAGAR A\n"
                            "where A.COMPETENCIA = :COMPETENCIA and A.CODIGO_FORNECEDOR = :P000\n"
                            "order by 2, 1, 3");
}

// The inner join leaves out a booklet without instalments. The left join keeps one whose tax has
// no description, but then TRIBUTO is null, as joining text with null gives null in SQL.
const QString dvp_SQLTributos = QStringLiteral(
    "select A.REFERENCIAL, (B.TRIBUTO || ' - ' || trim(C.DESCRICAO)) as TRIBUTO, C.MODULO,\n"
    "       A.REFERENCIAL_CARNE, A.VENCIMENTO, A.DATA_PAGTO, A.VALOR, A.VLR_PAGO, A.STATUS,\n"
    "       A.DATA_CONTABIL, A.PARCELA\n"
    "from IPTU_CARNES B\n"
    "left join ZEQ_TRIBUTOS C on (C.TRIBUTO = B.TRIBUTO)\n"
    "inner join IPTU_PARCELAS A on (A.REFERENCIAL_CARNE = B.REFERENCIAL)\n"
    "where B.DEVEDOR = :XPESSOA\n"
    "order by A.VENCIMENTO, A.REFERENCIAL_CARNE, A.PARCELA");

// %DIVIDA: every debt, or only the open ones and those in agreement.
const QString dvp_SQLDivida = QStringLiteral(
    "select D000, D002, D005, D007, D010, D016, D029, D019\n"
    "from KOLT_LDIVIDA\n"
    "where D011 = :P000 and (%DIVIDA)\n"
    "order by D000");
// Always true, so the surrounding "and (...)" stays valid SQL without filtering.
const QString dvp_DividaTodas = QStringLiteral("0=0");
// Lets through codes below 2. A null D029 fails the comparison, so such a debt shows in the full
// list but not in this one.
const QString dvp_DividaPendentes = QStringLiteral("D029 < 2");

// Left joins all the way from the student, so one without an enrolment still gives a row with the
// name; one with several enrolments gives a row for each.
const QString dvp_SQLEducacao = QStringLiteral(
    "select A.A001, B.M003 as DOCMATRICULA, D.NOME as CURSO, C.T005, F.P001\n"
    "from MUVA_ALUNOS A\n"
    "left join MUVA_MATRICULA B on (B.M001 = A.REFERENCIAL)\n"
    "left join MUVA_TURMAS C on (B.M002 = C.REFERENCIAL)\n"
    "left join MUVA_CURSOS D on (C.T001 = D.REFERENCIAL)\n"
    "left join MUVA_ESCOLA E on (E.REFERENCIAL = C.T002)\n"
    "left join DRYX_PROPRIOS F on (E.E001 = F.REFERENCIAL)\n"
    "where A.A004 = :P000");

// ---- Fields

TCampo dvp_Texto(const QString &nome, const QString &rotulo, int largura = 0)
{
    return NovoCampo(nome, QMetaType::QString, rotulo, true, 0, largura);
}

TCampo dvp_Inteiro(const QString &nome, const QString &rotulo, int largura = 8)
{
    // Numbers are aligned right so that their digits line up; dvp_Valor does the same.
    TCampo campo = NovoCampo(nome, QMetaType::Int, rotulo, true, 0, largura);
    campo.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    return campo;
}

TCampo dvp_Data(const QString &nome, const QString &rotulo)
{
    return NovoCampo(nome, QMetaType::QDate, rotulo, true, 0, 12);
}

TCampo dvp_Valor(const QString &nome, const QString &rotulo)
{
    TCampo campo = NovoCampo(nome, QMetaType::Double, rotulo, true, 0, 11);
    campo.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    campo.FormatoExibicao = QStringLiteral(",0.00");
    return campo;
}

// Keeps a column available to the program without showing it; the name doubles as label since no
// user reads it.
TCampo dvp_Oculto(const QString &nome, QMetaType::Type tipo)
{
    return NovoCampo(nome, tipo, nome, false);
}

// The fields of a list, on a closed data set. Lists read from the database
// take no edit; one the program fills keeps its fields writable.
void dvp_Campos(TConjuntoDados &dados, QList<TCampo> campos, bool somenteLeitura = true)
{
    // The data set must be closed and emptied of fields first, because the same one may be opened
    // again for another person and would otherwise collect the fields twice.
    dados.Fechar();
    dados.RemoverCampos();
    // The list was passed by value, so marking the fields changes this copy and not the caller's.
    for (TCampo &campo : campos) {
        campo.SomenteLeitura = somenteLeitura;
        dados.AdicionarCampo(campo);
    }
}

// For the lists with a single parameter. The name given must be the one written in the query,
// which is XPESSOA for taxes and P000 for the others.
void dvp_Abrir(TConjuntoDados &dados, const QString &sql, const QString &parametro, const QVariant &pessoa)
{
    dados.DefinirSQL(sql);
    dados.DefinirParametro(parametro, pessoa);
    dados.Abrir();
}

} // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. The ampersand in a title marks its shortcut letter, and the order here is the order in
// which AbasVinculadasVisiveis returns the tabs.
const QList<TAbaVinculada> &AbasVinculadas()
{
    static const QList<TAbaVinculada> abas{
        {TDadoVinculado::Imoveis, QStringLiteral("Imó&veis"), QStringLiteral("VISIMOVE")},
        {TDadoVinculado::Comercio, QStringLiteral("&Comércio"), QStringLiteral("VISCOMER")},
        {TDadoVinculado::Creditos, QStringLiteral("Cr&éditos"), QStringLiteral("VISEMPEN")},
        {TDadoVinculado::Tributos, QStringLiteral("&Tributos"), QStringLiteral("VISTRIBU")},
        {TDadoVinculado::Divida, QStringLiteral("Dív&ida  Ativa"), QStringLiteral("VISDIVID")},
        {TDadoVinculado::Educacao, QStringLiteral("Ed&ucação"), QStringLiteral("VISEDUCA")},
    };
    return abas;
}

QList<TAbaVinculada> AbasVinculadasVisiveis()
{
    QList<TAbaVinculada> visiveis;
    for (const TAbaVinculada &aba : AbasVinculadas()) {
        // A parameter that isn't set counts as "N", so a tab stays hidden until it is turned on.
        // The comparison is exact: a lower-case "s" hides it as well.
        if (ParametroValor(aba.Parametro, dvp_ModuloParametros, QStringLiteral("N")).toString() == u"S")
            visiveis.append(aba);
    }
    return visiveis;
}

// Opens by itself instead of through dvp_Abrir because the union needs the person twice, once for
// the owner and once for the promissory buyer. A null person is passed to the second as a null
// text, not an empty one: equality with null finds nothing, whereas an empty text would match
// properties whose buyer column is empty.
void AbrirImoveisPessoa(TConjuntoDados &dados, const QVariant &pessoa)
{
    dvp_Campos(dados, {dvp_Oculto(QStringLiteral("TIPO"), QMetaType::QString),
                       dvp_Texto(QStringLiteral("SIGLA"), QStringLiteral("Código"), 12),
                       dvp_Texto(QStringLiteral("PREFIXO"), QStringLiteral("Prefixo"), 10),
                       dvp_Texto(QStringLiteral("TITULO"), QStringLiteral("Título"), 10),
                       dvp_Texto(QStringLiteral("ENDERECO"), QStringLiteral("Logradouro"), 35),
                       dvp_Texto(QStringLiteral("NUMERO"), QStringLiteral("Número"), 8),
                       dvp_Texto(QStringLiteral("COMPLEMTO"), QStringLiteral("Complemento"), 15),
                       dvp_Texto(QStringLiteral("BAIRRO"), QStringLiteral("Bairro"), 25)});
    dados.DefinirSQL(dvp_SQLImoveis);
    dados.DefinirParametro(QStringLiteral("P000"), pessoa);
    // The promissory buyer's column is a text on the property register.
    dados.DefinirParametro(QStringLiteral("P000_TEXTO"),
                           ValorNulo(pessoa) ? QVariant(QMetaType(QMetaType::QString)) : QVariant(pessoa.toString()));
    dados.Abrir();
}

void AbrirComercioPessoa(TConjuntoDados &dados, const QVariant &pessoa)
{
    dvp_Campos(dados, {dvp_Texto(QStringLiteral("INCRICAO"), QStringLiteral("Inscrição"), 12),
                       dvp_Texto(QStringLiteral("FANTASIA"), QStringLiteral("Nome Fantasia"), 40),
                       dvp_Texto(QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 18),
                       dvp_Texto(QStringLiteral("CPF"), QStringLiteral("CPF"), 14)});
    dvp_Abrir(dados, dvp_SQLComercio, QStringLiteral("P000"), pessoa);
}

void AbrirSociosPessoa(TConjuntoDados &dados, const QVariant &pessoa)
{
    // The person here is the business's M001, and the rows are its partners, so CODIGO is a
    // partner's code and not the person asked for.
    dvp_Campos(dados, {dvp_Inteiro(QStringLiteral("CODIGO"), QStringLiteral("Código")),
                       dvp_Texto(QStringLiteral("NOME"), QStringLiteral("Nome"), 40),
                       dvp_Texto(QStringLiteral("CPF"), QStringLiteral("CPF"), 14),
                       dvp_Texto(QStringLiteral("RG"), QStringLiteral("RG"), 14)});
    dvp_Abrir(dados, dvp_SQLSocios, QStringLiteral("P000"), pessoa);
}

// The rows are copied in by the program because SALDO is computed here and settled rows are left
// out. That is why the fields are declared writable, unlike those of the other lists.
void AbrirCreditosPessoa(TConjuntoDados &dados, const QVariant &pessoa, const QString &competencia)
{
    dvp_Campos(dados, {dvp_Texto(QStringLiteral("TIPO"), QStringLiteral("Tipo"), 13),
                       dvp_Inteiro(QStringLiteral("EMPENHO"), QStringLiteral("Empenho")),
                       dvp_Inteiro(QStringLiteral("ANO"), QStringLiteral("Ano")),
                       dvp_Data(QStringLiteral("DATA_LANCAMENTO"), QStringLiteral("Data Lançamento")),
                       dvp_Data(QStringLiteral("VENCIMENTO"), QStringLiteral("Vencimento")),
                       dvp_Valor(QStringLiteral("VALOR"), QStringLiteral("Valor")),
                       dvp_Valor(QStringLiteral("CANCELAMENTO"), QStringLiteral("Cancelamento")),
                       dvp_Valor(QStringLiteral("PAGO"), QStringLiteral("Pago")),
                       dvp_Valor(QStringLiteral("REVERTIDO"), QStringLiteral("Revertido")),
                       dvp_Valor(QStringLiteral("SALDO"), QStringLiteral("Saldo"))},
               false);
    // The data set is given no query of its own and is created from the declared fields, so
    // dvp_Campos has to run first.
    dados.DefinirSQL(QString());
    dados.CriarDados();

    TConsulta consulta(dados.Conexao());
    // Qt needs this set before the query is prepared. The rows are read once from first to last,
    // so the driver needn't keep them for moving back.
    consulta.Query().setForwardOnly(true);
    consulta.Preparar(dvp_SQLCreditos());
    consulta.Vincular(QStringLiteral("P000"), pessoa);
    // COMPETENCIA occurs several times in the query but is bound once, by name.
    consulta.Vincular(QStringLiteral("COMPETENCIA"), competencia);
    consulta.Executar();

    // Lives until the function returns, so it covers the whole filling and the final move to the
    // first row.
    TControlesDesabilitados parados(dados);
    while (consulta.Proximo()) {
        const double saldo = SaldoCredito(NumeroOuZero(consulta.Valor(QStringLiteral("VALOR"))),
                                          NumeroOuZero(consulta.Valor(QStringLiteral("CANCELAMENTO"))),
                                          NumeroOuZero(consulta.Valor(QStringLiteral("PAGO"))),
                                          NumeroOuZero(consulta.Valor(QStringLiteral("REVERTIDO"))));
        // An exact comparison works because SaldoCredito returns a value rounded to cents, so no
        // tiny binary remainder is left. A negative balance isn't zero and stays in the list.
        if (saldo == 0.0)
            continue;
        dados.Adicionar();
        // Copies by name, so each declared field except SALDO must also be a column of the query;
        // SALDO is skipped because the query has no such column.
        for (const TCampo &campo : dados.Campos()) {
            if (campo.Nome != u"SALDO")
                dados.DefinirValor(campo.Nome, consulta.Valor(campo.Nome));
        }
        dados.DefinirValor(QStringLiteral("SALDO"), saldo);
        dados.Gravar();
    }
    // Appending leaves the last row current, so the list is put back at its start.
    dados.Primeiro();
}

void AbrirTributosPessoa(TConjuntoDados &dados, const QVariant &pessoa)
{
    // Both computed columns read VALOR and VLR_PAGO from their own row, so those two fields must
    // stay declared. At most one of the pair is above zero: the first shows what was paid in
    // excess, the second what is still due.
    TCampo diferenca = dvp_Valor(QStringLiteral("DIFERENCA"), QStringLiteral("Diferença"));
    diferenca.Calculo = [](const TConjuntoDados &linha) {
        return QVariant(DiferencaPaga(linha.Valor(QStringLiteral("VALOR")), linha.Valor(QStringLiteral("VLR_PAGO"))));
    };
    TCampo aPagar = dvp_Valor(QStringLiteral("APAGAR"), QStringLiteral("A Pagar"));
    aPagar.Calculo = [](const TConjuntoDados &linha) {
        return QVariant(ValorAPagar(linha.Valor(QStringLiteral("VALOR")), linha.Valor(QStringLiteral("VLR_PAGO"))));
    };
    dvp_Campos(dados, {dvp_Data(QStringLiteral("VENCIMENTO"), QStringLiteral("Data de Vencimento")),
                       dvp_Data(QStringLiteral("DATA_PAGTO"), QStringLiteral("Data do Pagamento")),
                       dvp_Inteiro(QStringLiteral("PARCELA"), QStringLiteral("Parcela")),
                       dvp_Inteiro(QStringLiteral("STATUS"), QStringLiteral("Status")),
                       dvp_Texto(QStringLiteral("TRIBUTO"), QStringLiteral("Tributo"), 30),
                       dvp_Texto(QStringLiteral("MODULO"), QStringLiteral("Origem"), 6),
                       dvp_Valor(QStringLiteral("VALOR"), QStringLiteral("Valor")),
                       dvp_Valor(QStringLiteral("VLR_PAGO"), QStringLiteral("Valor Pago")),
                       diferenca,
                       aPagar,
                       dvp_Oculto(QStringLiteral("REFERENCIAL"), QMetaType::Int),
                       dvp_Oculto(QStringLiteral("REFERENCIAL_CARNE"), QMetaType::Int),
                       dvp_Oculto(QStringLiteral("DATA_CONTABIL"), QMetaType::QDate)});
    dvp_Abrir(dados, dvp_SQLTributos, QStringLiteral("XPESSOA"), pessoa);
}

void AbrirDividaPessoa(TConjuntoDados &dados, const QVariant &pessoa, bool apenasPendentes)
{
    TCampo situacao = dvp_Inteiro(QStringLiteral("D029"), QStringLiteral("Situação Atual do Cadastro"), 20);
    // D029 is a number but is shown as words, hence the left alignment in place of the one
    // dvp_Inteiro sets.
    situacao.Alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    // Changes just what is displayed; the field still holds the code.
    situacao.TextoExibicao = &TextoSituacaoDivida;
    TCampo execucao = dvp_Texto(QStringLiteral("D016"), QStringLiteral("Em Execução Fiscal"), 18);
    execucao.TextoExibicao = &TextoExecucaoDivida;
    dvp_Campos(dados, {dvp_Inteiro(QStringLiteral("D000"), QStringLiteral("Inscrição de Divida"), 12),
                       dvp_Inteiro(QStringLiteral("D002"), QStringLiteral("Livro da Divida")),
                       dvp_Inteiro(QStringLiteral("D005"), QStringLiteral("Folha")),
                       dvp_Texto(QStringLiteral("D007"), QStringLiteral("Aviso Carne Origem"), 18),
                       dvp_Texto(QStringLiteral("D019"), QStringLiteral("Inscrição Origem"), 16),
                       situacao,
                       execucao,
                       dvp_Valor(QStringLiteral("D010"), QStringLiteral("Valor"))});
    QString sql = dvp_SQLDivida;
    // The filter is a piece of SQL, not a value, so it can't be a bound parameter. Both possible
    // pieces are constants of this code, and the replacement works on a copy of the query.
    sql.replace(QStringLiteral("%DIVIDA"), apenasPendentes ? dvp_DividaPendentes : dvp_DividaTodas);
    dvp_Abrir(dados, sql, QStringLiteral("P000"), pessoa);
}

// T005 and P001 come from the class and the school's building, so they are blank when the chain of
// joins breaks before them.
void AbrirEducacaoPessoa(TConjuntoDados &dados, const QVariant &pessoa)
{
    dvp_Campos(dados, {dvp_Texto(QStringLiteral("A001"), QStringLiteral("Nome"), 40),
                       dvp_Texto(QStringLiteral("DOCMATRICULA"), QStringLiteral("Matricula nº"), 12),
                       dvp_Texto(QStringLiteral("CURSO"), QStringLiteral("Curso"), 30),
                       dvp_Texto(QStringLiteral("T005"), QStringLiteral("Turma"), 12),
                       dvp_Texto(QStringLiteral("P001"), QStringLiteral("Escola"), 40)});
    dvp_Abrir(dados, dvp_SQLEducacao, QStringLiteral("P000"), pessoa);
}

// Rounds after each step so that binary remainders don't add up. With 1000 committed, 100
// cancelled, 600 paid and 50 reverted: 900, then 300, then 350. A reverted amount is added back
// because it undoes a payment.
double SaldoCredito(double valor, double cancelamento, double pago, double revertido)
{
    return RoundDec(RoundDec(RoundDec(valor - cancelamento, 2) - pago, 2) + revertido, 2);
}

// The excess paid, as a positive number: 100 due and 120 paid give -20, returned as 20; 100 due
// and 80 paid give 0. A null counts as zero.
double DiferencaPaga(const QVariant &valor, const QVariant &pago)
{
    const double diferenca = RoundDec(NumeroOuZero(valor) - NumeroOuZero(pago), 2);
    return diferenca < 0 ? -diferenca : 0.0;
}

// Counterpart of DiferencaPaga with the opposite sign: 100 due and 80 paid give 20, while 120 paid
// gives 0. An instalment with a null payment is due in full.
double ValorAPagar(const QVariant &valor, const QVariant &pago)
{
    const double diferenca = RoundDec(NumeroOuZero(valor) - NumeroOuZero(pago), 2);
    return diferenca > 0 ? diferenca : 0.0;
}

QString TextoSituacaoDivida(const QVariant &status)
{
    if (ValorNulo(status))
        return QString();
    bool numero = false;
    // The code indexes the status table, so it must lie from 0 to Count() - 1. Anything outside,
    // or not a number, is shown as it came, which keeps an unknown code visible.
    const int codigo = status.toInt(&numero);
    if (!numero || codigo < 0 || codigo >= vt_Status_DividaAtiva.Count())
        return status.toString();
    return vt_Status_DividaAtiva.Texto(codigo);
}

QString TextoExecucaoDivida(const QVariant &estagio)
{
    // Trimmed because a fixed-width column may pad the letter with blanks. Null and any letter
    // other than P or S fall through to entry 0.
    const QString codigo = ValorNulo(estagio) ? QString() : estagio.toString().trimmed();
    if (codigo == u"P")
        return vt_Status_Execucao.Texto(1);
    if (codigo == u"S")
        return vt_Status_Execucao.Texto(2);
    return vt_Status_Execucao.Texto(0);
}
