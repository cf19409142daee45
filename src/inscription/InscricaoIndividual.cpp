/*
 * Takes one taxpayer's unpaid instalments or vehicle fines into the active debt, screen by screen.
 * Identificar turns what was typed into FModulo, FFiltro and the ids in FDados; Carnes lists from
 * those ids, EscolherCarne fixes FRefCarne for Cabecalho and Parcelas, and Inscrever writes. A
 * plate goes through Multas and InscreverMultas instead. FAcaoMov holds the next screen, which
 * CarregarTelas keeps showing until the end state. The reading methods share quMyQuery, so one
 * must finish with its rows before another is called.
 */
#include "InscricaoIndividual.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Constantes.h"
#include "DM_Geral.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "Info.h"
#include "Inscricao.h"
#include "Parametros.h"
#include "ParametrosDividas.h"
#include "ProcessoOcorrencia.h"
#include "TabelasCarne.h"

#include <QRegularExpression>
#include <QStringList>

#include <optional>

namespace {
namespace inscricaoindividual {

const QString TituloAtencao = QStringLiteral("Atenção!!!");
// Occurrence subject of a debt inscription, and motive of a manual write-off.
constexpr int AssuntoInscricao = 124;
constexpr int MotivoBaixaManual = 106;
constexpr int StatusSemPagamento = 0;
constexpr int StatusBaixaManual = 4;

[[noreturn]] void Recusar(const QString &mensagem)
{
    throw ERecusa(TituloAtencao, mensagem);
}

QString TextoTabela(const TTabelaConstante &tabela, int codigo)
{
    // A code outside the table gives an empty text, so an unexpected status from the database
    // shows a blank description instead of reading past the table.
    return codigo >= 0 && codigo < tabela.Count() ? tabela.Texto(codigo) : QString();
}

// Statuses fall into three groups: these go straight to the inscription, those of StatusPergunta
// need the clerk's decision first, and Inscrever passes over the rest.
bool StatusInscrevivel(int status)
{
    return status == 0 || status == 3 || status == 7;
}

bool StatusPergunta(int status)
{
    return status == 1 || status == 6;
}

// The plate as kept: letters upper case, no hyphen.
QString PlacaSemMascara(const QString &placa)
{
    // "abc-1d23" becomes "ABC1D23". Cleaning a clean plate changes nothing, so the function may be
    // applied twice.
    QString limpa;
    for (const QChar c : placa)
        if (c.isLetterOrNumber())
            limpa.append(c.toUpper());
    return limpa;
}

} // namespace inscricaoindividual
} // namespace

using namespace inscricaoindividual;

QString TResultadoInscricaoIndividual::Mensagem() const
{
    switch (Codigo) {
    case ResultadoInscricao::Diverge:
        return QStringLiteral("Tributo, devedor, inscrição de origem ou competência diferente entre as parcelas.");
    case ResultadoInscricao::ParcelaInvalida:
        return QStringLiteral("Parcela com situação inválida para inscrição na dívida ativa.");
    case ResultadoInscricao::CarneInvalido:
        return QStringLiteral("Carnê com situação inválida para inscrição na dívida ativa.");
    case ResultadoInscricao::ListaVazia:
        return QStringLiteral("Carnê sem parcelas validas para a inscrição na dívida ativa.");
    case ResultadoInscricao::SemDevedor:
        return QStringLiteral("Devedor não encontrado ou bloqueado para inscrição em dívida.");
    // Also reached by a positive code, which Inscrever treats as success, so the text has a
    // meaning only after a failure.
    default:
        return QStringLiteral("Erro ao inscrever na dívida ativa.");
    }
}

TCtrlWinInscricaoIndividual::TCtrlWinInscricaoIndividual() = default;

void TCtrlWinInscricaoIndividual::CarregarTelas(const TMostrarTela &mostrar)
{
    // The state is read again after each window: one that leaves FAcaoMov unchanged is shown
    // again, and only Fim ends the loop.
    while (FAcaoMov != AcaoInscricaoIndividual::Fim)
        mostrar(*this);
}

int TCtrlWinInscricaoIndividual::Destino()
{
    const int valor = TParametrosDividas::Ler().NumeroLivroInscricao;
    // A parameter outside the range Livro to Opcional falls back to Livro, so the caller receives
    // a known destination whatever the setting holds.
    return valor >= DestinoInscricao::Livro && valor <= DestinoInscricao::Opcional ? valor : DestinoInscricao::Livro;
}

int TCtrlWinInscricaoIndividual::OrigemDevedorParametro()
{
    const int valor = TParametrosDividas::Ler().DevedorInscricao;
    // Accepts 0 to 3; another value counts as 0.
    return valor >= 0 && valor <= 3 ? valor : 0;
}

QList<int> TCtrlWinInscricaoIndividual::Inteiros(const QString &sql, const TValoresSQL &valores)
{
    // Reuses the shared quMyQuery and drops what it held, so this must not be called while another
    // method is still stepping through its rows. Only the first column is read, and no rows give
    // an empty list.
    quMyQuery.Preparar(sql);
    for (const auto &[nome, valor] : valores)
        quMyQuery.Vincular(nome, valor);
    quMyQuery.Executar();
    QList<int> ids;
    while (quMyQuery.Proximo())
        ids.append(quMyQuery.Valor(0).toInt());
    return ids;
}

int TCtrlWinInscricaoIndividual::IPTU_GetReferencial(const QString &inscricao)
{
    const QList<int> ids = Inteiros(QStringLiteral("select REFERENCIAL from DRYX_IMOVEIS where I000 = :I"),
                                    {{QStringLiteral("I"), inscricao.trimmed()}});
    // -1 stands for not found in this family of lookups; Identificar takes only keys above zero.
    return ids.isEmpty() ? -1 : ids.first();
}

int TCtrlWinInscricaoIndividual::BLQ_GetReferencial(const QString &inscricao)
{
    // BLQ uses the same property register as IPTU; the two part only in the filter built from the
    // key.
    return IPTU_GetReferencial(inscricao);
}

int TCtrlWinInscricaoIndividual::PONF_GetReferencial(const QString &inscricao)
{
    const QList<int> ids = Inteiros(QStringLiteral("select REFERENCIAL from DRYX_MOBILIARIO where M000 = :M"),
                                    {{QStringLiteral("M"), inscricao.trimmed()}});
    return ids.isEmpty() ? -1 : ids.first();
}

int TCtrlWinInscricaoIndividual::ZOC_GetReferencial(TDocumentoPessoa documento, const QString &numero)
{
    // The document is bound, its digits only (and the letters a CNPJ's base
    // may hold): what else was typed never reaches the statement.
    const QString digitos = documento == TDocumentoPessoa::CNPJ ? CaracteresCNPJ(numero) : Digitos(numero);
    // Nothing usable was typed, so the answer is -1 without a query.
    if (digitos.isEmpty())
        return -1;
    QString condicao;
    switch (documento) {
    case TDocumentoPessoa::CPF:
        condicao = QStringLiteral("F.CPF = :DOC");
        break;
    case TDocumentoPessoa::RG:
        condicao = QStringLiteral("F.RG_NUMERO = :DOC");
        break;
    case TDocumentoPessoa::CNPJ:
        condicao = QStringLiteral("J.CNPJ = :DOC");
        break;
    }
    // One statement serves the three documents, and condicao picks the column compared. It is
    // filled only from the fixed texts above, so arg puts no typed text into the SQL. When persons
    // share a document, the lowest ID_PESSOA is taken.
    const QList<int> ids =
        Inteiros(QStringLiteral("select P.ID_PESSOA from ROJ_PESSOA P "
                                "left join ROJ_PESSOA_FISICA F on F.ID_PESSOA_FISICA = P.ID_PESSOA "
                                "left join ROJ_PESSOA_JURIDICA J on J.ID_PESSOA_JURIDICA = P.ID_PESSOA "
                                "where %1 order by P.ID_PESSOA")
                     .arg(condicao),
                 {{QStringLiteral("DOC"), digitos}});
    return ids.isEmpty() ? -1 : ids.first();
}

int TCtrlWinInscricaoIndividual::DAV_GetReferencial(const QString &numero)
{
    // The limit of nine digits keeps toInt from overflowing, and blanks around the number or a
    // sign before it are accepted: " 15 " looks up 15. Letters or an empty field give -1 without a
    // query.
    static const QRegularExpression inteiro(QStringLiteral("^\\s*[+-]?\\d{1,9}\\s*$"));
    if (!inteiro.match(numero).hasMatch())
        return -1;
    const QList<int> ids =
        Inteiros(QStringLiteral("select ID_SEPULTAMENTO from DAV_SEPULTAMENTOS where ID_SEPULTAMENTO = :ID"),
                 {{QStringLiteral("ID"), numero.trimmed().toInt()}});
    return ids.isEmpty() ? -1 : ids.first();
}

QString TCtrlWinInscricaoIndividual::CondicaoDados(const QList<int> &ids) const
{
    // Ids 4 and 9 give "(REFERENCIAL_DADOS = 4) or (REFERENCIAL_DADOS = 9)". No ids give an empty
    // text, which Identificar reads as not found. The whole is not enclosed, so joining it to
    // another condition with "and" needs parentheses around it.
    QStringList partes;
    for (const int id : ids)
        partes.append(QStringLiteral("(REFERENCIAL_DADOS = %1)").arg(id));
    return partes.join(QStringLiteral(" or "));
}

QString TCtrlWinInscricaoIndividual::IPTU_GetFiltroCarne(int imovel, const QString &ano)
{
    TValoresSQL valores{{QStringLiteral("IMOVEL"), imovel}};
    QString sql = QStringLiteral("select REFERENCIAL from IPTU_DADOS_ANUAIS where REFERENCIAL_IMOVEIS = :IMOVEL");
    // The year is optional here: left blank, the yearly records of the property are taken whatever
    // their competence. Otherwise the competence is the year followed by "00", so 2023 is sought
    // as 202300.
    if (!ano.trimmed().isEmpty()) {
        sql += QStringLiteral(" and COMPETENCIA = :COMPETENCIA");
        valores.append({QStringLiteral("COMPETENCIA"), Digitos(ano) + QStringLiteral("00")});
    }
    FDados = Inteiros(sql + QStringLiteral(" order by REFERENCIAL"), valores);
    return CondicaoDados(FDados);
}

QString TCtrlWinInscricaoIndividual::PONF_GetFiltroCarne(int empresa, const QString &ano)
{
    // Unlike the IPTU filter, this one compares the competence in every case.
    FDados = Inteiros(QStringLiteral("select REFERENCIAL from PONF_DADOS_ANUAIS where COMPETENCIA = :COMPETENCIA "
                                     "and REFERENCIAL_MOBILIARIO = :EMPRESA order by REFERENCIAL"),
                      {{QStringLiteral("COMPETENCIA"), Digitos(ano) + QStringLiteral("00")},
                       {QStringLiteral("EMPRESA"), empresa}});
    return CondicaoDados(FDados);
}

QString TCtrlWinInscricaoIndividual::BLQ_GetFiltroCarne(int imovel, const QString &plano)
{
    // The plan takes the place of the year in COMPETENCIA, without the "00". M000 holds the
    // property's REFERENCIAL in this table, whereas in DRYX_MOBILIARIO it is the inscription
    // itself.
    FDados = Inteiros(QStringLiteral("select REFERENCIAL from BLQ_CADASTRO where COMPETENCIA = :PLANO "
                                     "and M000 = :IMOVEL order by REFERENCIAL"),
                      {{QStringLiteral("PLANO"), Digitos(plano)}, {QStringLiteral("IMOVEL"), imovel}});
    return CondicaoDados(FDados);
}

QString TCtrlWinInscricaoIndividual::ZOC_GetFiltroCarne(int pessoa)
{
    // Takes the guides of the person without limit of year, so the list of carnês may span
    // several.
    FDados = Inteiros(QStringLiteral("select REFERENCIAL from ZOC_CADASTRO_GUIAS where C001 = :PESSOA "
                                     "order by REFERENCIAL"),
                      {{QStringLiteral("PESSOA"), pessoa}});
    return CondicaoDados(FDados);
}

QString TCtrlWinInscricaoIndividual::DAV_GetFiltroCarne(int sepultamento)
{
    // The key of the sepultamento serves directly as the id of the data, so no query is needed and
    // the filter is not empty; Identificar relies on this and does not test it.
    FDados = {sepultamento};
    return CondicaoDados(FDados);
}

QString TCtrlWinInscricaoIndividual::WEXL_GetFiltroCarne(const QString &placa)
{
    const QString limpa = PlacaSemMascara(placa);
    // Fines hang on the plate and not on yearly data. Clearing FDados keeps Carnes from listing
    // what an earlier identification left there.
    FDados.clear();
    // Without the table WEXL_MULTAS the plate is answered as not found, where the query below
    // would fail.
    if (limpa.isEmpty() || !ExisteTabela(AliasPadrao, QStringLiteral("WEXL_MULTAS")))
        return QString();
    // These are the conditions Multas uses, so a plate accepted here has a fine to list.
    const QList<int> multas = Inteiros(QStringLiteral("select ID_MULTA from WEXL_MULTAS where ST_MULTA = 0 "
                                                      "and ID_PESSOA is not null and PLACA_VEICULO = :PLACA"),
                                       {{QStringLiteral("PLACA"), limpa}});
    // The result is the clean plate and not an SQL condition as in the other modules; Multas binds
    // it as a value.
    return multas.isEmpty() ? QString() : limpa;
}

void TCtrlWinInscricaoIndividual::Identificar(const TIdentificacaoInscricao &id)
{
    const QString &modulo = id.Modulo;
    QString filtro;
    if (modulo == QLatin1String("IPTU") || modulo == QLatin1String("BLQ")) {
        const int imovel = IPTU_GetReferencial(id.Inscricao);
        if (imovel > 0)
            filtro = modulo == QLatin1String("IPTU") ? IPTU_GetFiltroCarne(imovel, id.Competencia)
                                                     : BLQ_GetFiltroCarne(imovel, id.Plano);
        // One test covers two cases, an unknown property and a property without data for the
        // period, since filtro stays empty in both.
        if (filtro.isEmpty())
            Recusar(QStringLiteral("Inscrição cadastral não encontrada."));
    } else if (modulo == QLatin1String("PONF")) {
        const int empresa = PONF_GetReferencial(id.Inscricao);
        if (empresa <= 0)
            Recusar(QStringLiteral("Inscrição mobiliária não encontrada."));
        filtro = PONF_GetFiltroCarne(empresa, id.Competencia);
        if (filtro.isEmpty())
            Recusar(QStringLiteral("Inscrição mobiliária não encontrado."));
    } else if (modulo == QLatin1String("ZOC")) {
        const bool juridica = id.Documento == TDocumentoPessoa::CNPJ;
        // Cleans the number the same way ZOC_GetReferencial does, so an entry without usable
        // characters is answered with a request for the document and not with "Documento não
        // encontrado."
        if ((juridica ? CaracteresCNPJ(id.NumeroDocumento) : Digitos(id.NumeroDocumento)).isEmpty())
            throw ERecusa(TituloAtencao, juridica ? QStringLiteral("Você tem que informar o CNPJ.")
                                                  : QStringLiteral("Você tem que informar o %1.")
                                                        .arg(id.Documento == TDocumentoPessoa::RG ? QStringLiteral("RG")
                                                                                                  : QStringLiteral("CPF")));
        const int pessoa = ZOC_GetReferencial(id.Documento, id.NumeroDocumento);
        if (pessoa > 0)
            filtro = ZOC_GetFiltroCarne(pessoa);
        if (filtro.isEmpty())
            Recusar(QStringLiteral("Documento não encontrado."));
    } else if (modulo == QLatin1String("DAV")) {
        const int sepultamento = DAV_GetReferencial(id.Sepultamento);
        if (sepultamento <= 0)
            Recusar(QStringLiteral("Número do sepultamento não encontrado."));
        filtro = DAV_GetFiltroCarne(sepultamento);
    } else if (modulo == QLatin1String("WEXL")) {
        filtro = WEXL_GetFiltroCarne(id.Placa);
        if (filtro.isEmpty())
            Recusar(QStringLiteral("Placa do Veículo não encontrada."));
    } else {
        throw EKoltErro(QStringLiteral("Módulo \"%1\" sem inscrição individual.").arg(modulo));
    }
    // These three are set only after the branches that refuse have thrown, so a refusal leaves the
    // module and the screen as they were. FDados has been filled by the filter method by then.
    FFiltro = filtro;
    FModulo = modulo;
    FAcaoMov = modulo == QLatin1String("WEXL") ? AcaoInscricaoIndividual::Multas : AcaoInscricaoIndividual::Carnes;
}

QList<TCarneIndividual> TCtrlWinInscricaoIndividual::Carnes()
{
    QList<TCarneIndividual> carnes;
    // An empty list would produce "in ()", which is not valid SQL. It is also the state after a
    // plate was identified.
    if (FDados.isEmpty())
        return carnes;
    // The tables and the linking column differ by module, so their names are put into the text by
    // arg. The ids may be joined as text because they are ints.
    const TTabelasCarne tab = TabelasCarne(FModulo);
    QStringList ids;
    for (const int id : FDados)
        ids.append(QString::number(id));
    // A tribute without detail row for the carnê's competence counts as
    // not of voluntary payment.
    const QString sql =
        QStringLiteral("select a.REFERENCIAL, a.TIPO_CARNE, a.STATUS, a.AVISO, a.DATA_CRIACAO, "
                       "p.NOME_RAZAO as DEVEDOR, r.NOME_RAZAO as RESPONSAVEL, "
                       "(select sum(d.VALOR) from %2 d where d.%3 = a.REFERENCIAL and d.PARCELA <> 0) as TOTAL "
                       "from %1 a "
                       "join ZEQ_TRIBUTOS t on t.TRIBUTO = a.TRIBUTO "
                       "left join ZEQ_TRIBUTOS_DETALHES td on td.TRIBUTO = a.TRIBUTO and td.COMPETENCIA = a.COMPETENCIA "
                       "left join ROJ_PESSOA p on p.ID_PESSOA = a.DEVEDOR "
                       "left join ROJ_PESSOA r on r.ID_PESSOA = a.RESPONSAVEL "
                       "where coalesce(td.PAG_VOLUNTARIO, 'N') <> 'S' and a.STATUS < 6 "
                       "and a.REFERENCIAL_DADOS in (%4) order by a.REFERENCIAL")
            .arg(tab.Carnes, tab.Parcelas, tab.LigacaoCarne, ids.join(u','));
    // Instalment 0 is left out of TOTAL, just as Parcelas leaves it out of its list, so the amount
    // shown does not count it.
    quMyQuery.Preparar(sql);
    quMyQuery.Executar();
    while (quMyQuery.Proximo()) {
        TCarneIndividual c;
        c.Referencial = quMyQuery.Valor(QStringLiteral("REFERENCIAL")).toInt();
        c.TipoCarne = quMyQuery.Valor(QStringLiteral("TIPO_CARNE")).toInt();
        c.Status = quMyQuery.Valor(QStringLiteral("STATUS")).toInt();
        c.Situacao = TextoTabela(vt_Status_Carne, c.Status);
        c.Aviso = quMyQuery.Valor(QStringLiteral("AVISO")).toInt();
        c.DataCriacao = quMyQuery.Valor(QStringLiteral("DATA_CRIACAO")).toDateTime();
        c.Devedor = quMyQuery.Valor(QStringLiteral("DEVEDOR")).toString();
        c.Responsavel = quMyQuery.Valor(QStringLiteral("RESPONSAVEL")).toString();
        // A carnê without such instalments has a null sum, read as 0. Rounding to cents removes
        // the tail of binary sums, as in 0.1 + 0.2 = 0.30000000000000004.
        c.Valor = RoundDec(quMyQuery.Valor(QStringLiteral("TOTAL")).toDouble(), 2);
        carnes.append(c);
    }
    return carnes;
}

void TCtrlWinInscricaoIndividual::EscolherCarne(const TCarneIndividual &carne)
{
    if (!carne.PodeEscolher())
        Recusar(QStringLiteral("Carnê com valor zerado."));
    // Cabecalho and Parcelas both read FRefCarne, so a carnê has to be chosen before either is
    // called. It is set only after the refusal above, which keeps the former choice.
    FRefCarne = carne.Referencial;
    FAcaoMov = AcaoInscricaoIndividual::Parcelas;
}

TCabecalhoCarneIndividual TCtrlWinInscricaoIndividual::Cabecalho()
{
    const TTabelasCarne tab = TabelasCarne(FModulo);
    quMyQuery.Preparar(QStringLiteral("select a.REFERENCIAL, a.TIPO_CARNE, a.STATUS, a.AVISO, a.DATA_CRIACAO, "
                                      "u.NOME_COMPLETO, p.NOME_RAZAO from %1 a "
                                      "left join UVE_USUARIOS u on u.CODIGO_USUARIO = a.RESPONSAVEL "
                                      "left join ROJ_PESSOA p on p.ID_PESSOA = a.DEVEDOR "
                                      "where a.REFERENCIAL = :CARNE")
                           .arg(tab.Carnes));
    quMyQuery.Vincular(QStringLiteral("CARNE"), FRefCarne);
    quMyQuery.Executar();
    TCabecalhoCarneIndividual c;
    // A carnê that is not found gives a header with default values and no exception.
    if (!quMyQuery.Proximo())
        return c;
    c.Referencial = quMyQuery.Valor(0).toInt();
    c.TipoCarne = quMyQuery.Valor(1).toInt();
    c.Situacao = TextoTabela(vt_Status_Carne, quMyQuery.Valor(2).toInt());
    c.Aviso = quMyQuery.Valor(3).toInt();
    c.CriadoEm = quMyQuery.Valor(4).toDateTime();
    c.Responsavel = quMyQuery.Valor(5).toString();
    c.Devedor = quMyQuery.Valor(6).toString();
    return c;
}

QList<TParcelaIndividual> TCtrlWinInscricaoIndividual::Parcelas()
{
    const TTabelasCarne tab = TabelasCarne(FModulo);
    // Instalments come in whatever status they have; which of them can be inscribed is sorted out
    // later by Inscrever.
    quMyQuery.Preparar(QStringLiteral("select REFERENCIAL, PARCELA, VENCIMENTO, VALOR, DATA_PAGTO, VLR_PAGO, STATUS "
                                      "from %1 where %2 = :CARNE and PARCELA > 0 order by PARCELA, REFERENCIAL")
                           .arg(tab.Parcelas, tab.LigacaoCarne));
    quMyQuery.Vincular(QStringLiteral("CARNE"), FRefCarne);
    quMyQuery.Executar();
    QList<TParcelaIndividual> parcelas;
    while (quMyQuery.Proximo()) {
        TParcelaIndividual p;
        p.Referencial = quMyQuery.Valor(0).toInt();
        p.Parcela = quMyQuery.Valor(1).toInt();
        p.Vencimento = quMyQuery.Valor(2).toDate();
        p.Valor = quMyQuery.Valor(3).toDouble();
        p.DataPagamento = quMyQuery.Valor(4).toDate();
        p.ValorPago = quMyQuery.Valor(5).toDouble();
        // The raw status is kept beside its text because Inscrever compares it with the locked row
        // to notice a change made meanwhile.
        p.Status = quMyQuery.Valor(6).toInt();
        p.Situacao = TextoTabela(vt_Status_Parcela, p.Status);
        parcelas.append(p);
    }
    return parcelas;
}

QList<TLivroInscricao> TCtrlWinInscricaoIndividual::Livros()
{
    // Offers active books of type 'D' that are in use by the identified module, so Identificar has
    // to run first. With exists in place of a join, a book with several usage rows appears once.
    quMyQuery.Preparar(QStringLiteral("select l.REFERENCIAL, l.LIVRO, l.MODLIVRO, l.ANO, l.DESCRICAO from KOLT_LIVROS l "
                                      "where l.STATUS = 'A' and l.TIPO_LIVRO = 'D' and exists (select 1 from "
                                      "KOLT_LIVROS_USO u where u.ID_LIVRO = l.REFERENCIAL and u.MODULO = :MODULO) "
                                      "order by l.LIVRO, l.REFERENCIAL"));
    quMyQuery.Vincular(QStringLiteral("MODULO"), FModulo);
    quMyQuery.Executar();
    QList<TLivroInscricao> livros;
    while (quMyQuery.Proximo()) {
        const QString texto = QStringLiteral("%1 - Modelo: %2 - Ano: %3 - %4")
                                  .arg(quMyQuery.Valor(1).toString(), quMyQuery.Valor(2).toString(),
                                       quMyQuery.Valor(3).toString(), quMyQuery.Valor(4).toString().trimmed());
        // Only the text is cut to 80 characters; the choice is made by REFERENCIAL, which travels
        // beside it.
        livros.append({quMyQuery.Valor(0).toInt(), texto.left(80)});
    }
    return livros;
}

int TCtrlWinInscricaoIndividual::LivroProposto(const QList<TLivroInscricao> &livros) const
{
    // Proposes the book of the last inscription while it is still on the list, otherwise the first
    // one, and 0 when there is none. With books 3, 5 and 8 and FRefLivro at 5 the answer is 5;
    // once 5 leaves the list it is 3.
    for (const TLivroInscricao &livro : livros)
        if (FRefLivro > 0 && livro.Referencial == FRefLivro)
            return livro.Referencial;
    return livros.isEmpty() ? 0 : livros.first().Referencial;
}

void TCtrlWinInscricaoIndividual::ValidarInscricao(const TPedidoInscricaoIndividual &pedido)
{
    // The books are read again at this point, so one closed since the screen opened no longer
    // counts.
    if (Livros().isEmpty())
        Recusar(QStringLiteral("Não há livros cadastrados. Impossível realizar a inscrição."));
    // An empty choice is accepted only together with Todas.
    if (!pedido.Todas && pedido.Parcelas.isEmpty())
        Recusar(QStringLiteral("Escolha pelo menos uma parcela."));
}

TResultadoInscricaoIndividual TCtrlWinInscricaoIndividual::Inscrever(const TPedidoInscricaoIndividual &pedido,
                                                                     const TPerguntaSituacaoParcela &perguntaSituacao)
{
    // Validation comes before the transaction opens, so its refusals have nothing to undo.
    ValidarInscricao(pedido);
    const TTabelasCarne tab = TabelasCarne(FModulo);
    TResultadoInscricaoIndividual resultado;
    // One transaction spans the process, the status changes and the inscription. Each way out must
    // end it: the returns for cancelling and for failure call Rollback themselves, and exceptions
    // reach the catch below. A new early return needs its own Rollback.
    StartTransaction();
    try {
        const TInfoOcorrencia processo = PegarProcesso(true, AssuntoInscricao, QString(), nullptr);
        // A process left unconfirmed is a cancellation and not an error; Cancelada tells the
        // caller so.
        if (!processo.Confirmado) {
            Rollback();
            resultado.Cancelada = true;
            return resultado;
        }
        QList<int> passadas;
        for (const TParcelaIndividual &parcela : pedido.Parcelas) {
            if (StatusInscrevivel(parcela.Status)) {
                passadas.append(parcela.Referencial);
                continue;
            }
            // Instalments in other statuses are passed over, so passadas can be shorter than what
            // the clerk chose.
            if (!StatusPergunta(parcela.Status))
                continue;
            // Its status is changed below: locked, it must still be the one
            // the screen showed.
            const std::optional<QVariantList> atual =
                TravarLinha(AliasPadrao, tab.Parcelas, {QStringLiteral("STATUS")},
                            {{QStringLiteral("REFERENCIAL"), parcela.Referencial}});
            // A row missing or changed since the screen was loaded stops the whole inscription:
            // the exception reaches the outer catch, which also undoes the instalments already
            // updated in this loop.
            if (!atual || atual->at(0).toInt() != parcela.Status)
                Recusar(QStringLiteral("A parcela %1 foi alterada por outro usuário. Nenhuma dívida foi inscrita.")
                            .arg(parcela.Parcela));
            // -1 marks that no decision stands yet. A manual write-off counts only when
            // GravarProcesso succeeds, otherwise the same question comes up again. Cancelling at
            // any instalment undoes the ones settled before it.
            int novoStatus = -1;
            while (novoStatus < 0) {
                const TNovaSituacaoParcela escolha = perguntaSituacao(parcela);
                if (escolha == TNovaSituacaoParcela::Cancelada) {
                    Rollback();
                    resultado.Cancelada = true;
                    return resultado;
                }
                if (escolha == TNovaSituacaoParcela::SemPagamento)
                    novoStatus = StatusSemPagamento;
                else if (GravarProcesso(Info.Modulo, parcela.Referencial, MotivoBaixaManual, QStringLiteral("PROCESSO"),
                                        QString()))
                    novoStatus = StatusBaixaManual;
            }
            quMyQuery.Preparar(QStringLiteral("update %1 set STATUS = :STATUS where REFERENCIAL = :REF").arg(tab.Parcelas));
            quMyQuery.Vincular(QStringLiteral("STATUS"), novoStatus);
            quMyQuery.Vincular(QStringLiteral("REF"), parcela.Referencial);
            quMyQuery.ExecutarUmaLinha();
            // Say instalments 1, 2 and 3 have statuses 3, 1 and 6, and the clerk answers "no
            // payment" for 2 and a write-off for 3. Then 1 passes directly, 2 is set to 0 and
            // passes, and 3 is set to 4 and stays out: passadas holds the references of 1 and 2,
            // BaixasManuais holds "3".
            if (novoStatus == StatusSemPagamento)
                passadas.append(parcela.Referencial);
            else
                resultado.BaixasManuais.append(QString::number(parcela.Parcela));
        }
        // Remembered for LivroProposto, even when the amicable collection below sends -1 in place
        // of the book or the inscription is rolled back.
        FRefLivro = pedido.Livro;
        int livro = pedido.CobrancaAmigavel ? -1 : FRefLivro;
        resultado.Codigo = InscreveDividaParcela(FModulo, passadas, ServerToday(), livro, processo,
                                                 pedido.OrigemDevedor);
        // Zero or less is a failure, explained by Mensagem. The rollback also takes back the
        // status changes made above, so BaixasManuais counts only when Codigo is positive.
        if (resultado.Codigo <= 0) {
            Rollback();
            return resultado;
        }
        Commit();
    } catch (...) {
        Rollback();
        throw;
    }
    // Reached only after Commit; a cancelled or failed inscription leaves the clerk on the
    // instalments.
    FAcaoMov = AcaoInscricaoIndividual::Carnes;
    return resultado;
}

QList<TMultaLote> TCtrlWinInscricaoIndividual::Multas()
{
    const TParametrosMultasLote parametros = TParametrosMultasLote::Ler();
    TSentencaLote s;
    // The reference amount is read only when the parameters work by reference. Otherwise a
    // constant 0 takes its name, so the result has the same columns in both cases.
    s.Sql = QStringLiteral("select a.ID_MULTA, a.PLACA_VEICULO, a.RENAVAM, a.DT_INFRACAO, a.VALOR_UFIR, a.DT_VENCIMENTO, "
                           "a.ID_PESSOA as DEVEDOR, c.NOME_RAZAO as PROPRIETARIO, b.DESCRICAO as ENQUADRAMENTO, "
                           "a.FRACAO_PAGA, %1 from WEXL_MULTAS a "
                           "left join WEXL_ENQUADRAMENTOS b on b.ID_ENQUADRAMENTO = a.ID_ENQUADRAMENTO "
                           "left join ROJ_PESSOA c on c.ID_PESSOA = a.ID_PESSOA "
                           "where a.ST_MULTA = 0 and a.ID_PESSOA is not null and a.PLACA_VEICULO = :PLACA "
                           "order by a.ID_MULTA")
                .arg(parametros.PorReferencia ? QStringLiteral("a.VL_REFERENCIA_MULTA")
                                              : QStringLiteral("0 as VL_REFERENCIA_MULTA"));
    // FFiltro holds the plate in this module, as WEXL_GetFiltroCarne returned it.
    s.Valores = {{QStringLiteral("PLACA"), PlacaSemMascara(FFiltro)}};
    return LerMultasLote(AliasPadrao, s, parametros);
}

void TCtrlWinInscricaoIndividual::InscreverMultas(const QList<TMultaLote> &multas, int livro, bool cobrancaAmigavel)
{
    if (Livros().isEmpty())
        Recusar(QStringLiteral("Não há livros cadastrados. Impossível realizar a inscrição."));
    // Kept apart from refLivro so that the clerk's book is proposed again even after an amicable
    // collection, which passes -1.
    FRefLivro = livro;
    int refLivro = cobrancaAmigavel ? -1 : livro;
    const QDate data = ServerToday();
    // The fines share one transaction, confirmed after the last of them: if the third of five
    // fails, the exception leaves before Confirmar and the first two are not confirmed either.
    TTransacao transacao(AliasPadrao);
    for (const TMultaLote &m : multas) {
        try {
            InscreveDividaMultas(MultaParaInscricao(m), refLivro, data, QString());
        } catch (const EAbortado &) {
            // Handled ahead of EKoltErro so that an abort travels on unchanged, without being
            // reworded as an error of the fine.
            throw;
        } catch (const EKoltErro &erro) {
            // Puts the number of the fine before the message, since the batch stops there and the
            // clerk has to know which one to look at.
            throw EKoltErro(QStringLiteral("Erro ao inscrever a multa %1: %2").arg(m.IdMulta).arg(erro.Mensagem()));
        }
    }
    transacao.Confirmar();
    // Goes back to the identification, where another plate can be entered, while Inscrever returns
    // to the list of carnês.
    FAcaoMov = AcaoInscricaoIndividual::Identificacao;
}
