/*
 * Works out which certificate a property, business or person gets and lists the debts behind the
 * answer. TPesquisaCertidao::Pesquisar checks that the inscription exists, reads the holder's
 * data, then goes through the debt register and the instalments of the origin modules. The
 * searches add valued rows to FResultados and raise flags in FAchados; DecidirTipoCertidao reads
 * those flags once all searches are over. Parameters are read beforehand and steer both what is
 * searched and how a finding counts. PesquisarDebitos runs the whole path for callers that want
 * the result in data sets.
 */
#include "Certidao.h"

#include "AtualizacaoBanco.h"
#include "CatalogoBanco.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "DM_Geral.h"
#include "DebitosContribuinte.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "Info.h"
#include "Parametros.h"
#include "ServicosCertidao.h"
#include "TabelasModulo.h"
#include "ValoresParcela.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <utility>

namespace certidao {

const QString Proprietario = QStringLiteral("Proprietário");
const QString Compromissario = QStringLiteral("Compromissário");

// Trimming and upper-casing here lets Sim compare with a plain "S": a value recorded as " s" still
// counts as yes.
QString Parametro(const QString &codigo, const QString &modulo, const QString &padrao)
{
    return ParametroValor(codigo, modulo, padrao).toString().trimmed().toUpper();
}

// Only "S" means yes. An empty text, "1" or "SIM" reads as no.
bool Sim(const QString &codigo, const QString &modulo, const QString &padrao)
{
    return Parametro(codigo, modulo, padrao) == QStringLiteral("S");
}

// The default serves twice: as text, for ParametroValor to fall back on, and as a number when the
// text is no integer. So "abc" with default 1 gives 1, not the 0 that toInt alone would return.
int Inteiro(const QString &codigo, const QString &modulo, int padrao)
{
    bool ok = false;
    const int valor = Parametro(codigo, modulo, QString::number(padrao)).toInt(&ok);
    return ok ? valor : padrao;
}

// Blank items are dropped, so stray commas do not matter: " 12, ,7" gives "12" and "7", and a
// blank text gives an empty list.
QStringList Itens(const QString &texto)
{
    QStringList itens;
    for (const QString &item : texto.split(QLatin1Char(',')))
        if (!item.trimmed().isEmpty())
            itens.append(item.trimmed());
    return itens;
}

// Built from integers, so the text can stand directly in an SQL list. An empty list gives an empty
// text, which would leave "in ()" without items; the code that uses it tests for emptiness first.
QString ListaInteiros(const QList<int> &valores)
{
    QStringList textos;
    for (int valor : valores)
        textos.append(QString::number(valor));
    return textos.join(QLatin1Char(','));
}

// The holder's public-price debts restricted to the accounts of DEBISSTR.
QString RestricaoContasDivida(const QList<int> &contas)
{
    // No accounts listed means no restriction at all, not a search that finds nothing.
    if (contas.isEmpty())
        return QString();
    // Relies on the enclosing query calling the debt table c. It goes from the debt's details to
    // the origin instalment and on to the movements of that instalment's carnê; one movement in a
    // listed account is enough to keep the debt.
    return QStringLiteral(" and (select count(1) from KOLT_DETALHE det inner join ZOC_PARCELAS zp on det.REF_PARCELA = zp.REFERENCIAL "
                          "inner join ZOC_MOVIMENTOS zm on zm.REFERENCIAL_CARNE = zp.REFERENCIAL_CARNE "
                          "where det.REF_LDIVIDA = c.D000 and zm.CONTA in (%1)) >= 1")
        .arg(ListaInteiros(contas));
}

// Sort key of a row. The instalment is padded to five digits so that text order matches number
// order: IPTU, 2023, tribute 01 and instalment 3 give "IPTU20230100003", which sorts before
// instalment 10, "IPTU20230100010".
QString Chave(const QString &modulo, const QString &competencia, const QString &tributo, int parcela)
{
    return modulo + competencia + tributo + QStringLiteral("%1").arg(parcela, 5, 10, QLatin1Char('0'));
}

// The register of an origin module as the instalment search reads it.
struct TOrigem
{
    QString Dados;      // annual data or register, alias a
    QString Juncao;     // how its carnês hang on it
    QString Dono;       // the owner's column
};

// The aliases matter to the callers: ParcelasOrigem joins its carnês as b, and PesquisarOrigens
// names columns of a and mob as search fields. PONF reaches the owner through the business
// register, hence the extra join. Whatever is not IPTU, PONF or BLQ gets the ZOC register.
TOrigem Origem(const QString &modulo)
{
    if (modulo == QStringLiteral("IPTU"))
        return {QStringLiteral("IPTU_DADOS_ANUAIS a"), QStringLiteral("b.REFERENCIAL_DADOS = a.REFERENCIAL"),
                QStringLiteral("a.I001")};
    if (modulo == QStringLiteral("PONF"))
        return {QStringLiteral("PONF_DADOS_ANUAIS a inner join DRYX_MOBILIARIO mob on mob.REFERENCIAL = a.REFERENCIAL_MOBILIARIO"),
                QStringLiteral("b.REFERENCIAL_DADOS = a.REFERENCIAL"), QStringLiteral("mob.M001")};
    if (modulo == QStringLiteral("BLQ"))
        return {QStringLiteral("BLQ_CADASTRO a"), QStringLiteral("b.REFERENCIAL_DADOS = a.REFERENCIAL"),
                QStringLiteral("a.M002")};
    return {QStringLiteral("ZOC_CADASTRO_GUIAS a"), QStringLiteral("b.REFERENCIAL_DADOS = a.REFERENCIAL"),
            QStringLiteral("a.C001")};
}

// A failure reading the contributions module (not installed here, or its
// tables of an older version) reaches the clerk as this refusal, telling
// him to leave the module out of the search.
[[noreturn]] void FalhaContribuicoes()
{
    throw ERecusa(QStringLiteral("Erro ao consultar o módulo BLQ!"),
                  QStringLiteral("Você está com uma versão desatualizada ou não possui o módulo BLQ. \r\rPor favor, "
                                 "desmarque a opção Contribuição e Melhorias na parte superior desta janela e tente "
                                 "novamente."));
}

bool SoDigitos(const QString &texto)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    return digitos.match(texto).hasMatch();
}

// A person's id as typed: up to nine digits, what the id column holds; -1,
// the id of nobody, for anything else.
int IdPessoa(const QString &texto)
{
    // Nine digits reach at most 999999999, below the int limit of 2147483647, so toInt cannot
    // overflow.
    static const QRegularExpression id(QStringLiteral("^[0-9]{1,9}$"));
    return id.match(texto).hasMatch() ? texto.toInt() : -1;
}

} // namespace certidao

using namespace certidao;

// ---- Kinds

QString TipoCertidao::Texto(int tipo)
{
    // A kind outside the three gives an empty text instead of an error; Sigla does the same.
    switch (tipo) {
    case Negativa:
        return QStringLiteral("Certidão Negativa");
    case Positiva:
        return QStringLiteral("Certidão Positiva");
    case PositivaEfeitoNegativa:
        return QStringLiteral("Certidão Positiva com Efeito Negativa");
    default:
        return QString();
    }
}

QString TipoCertidao::Sigla(int tipo)
{
    switch (tipo) {
    case Negativa:
        return QStringLiteral("CN");
    case Positiva:
        return QStringLiteral("CP");
    case PositivaEfeitoNegativa:
        return QStringLiteral("CPN");
    default:
        return QString();
    }
}

QString NomeSistemaCertidao(TSistemaCertidao sistema)
{
    switch (sistema) {
    case TSistemaCertidao::Imobiliario:
        return QStringLiteral("Imobiliário");
    case TSistemaCertidao::Mobiliario:
        return QStringLiteral("Mobiliário");
    case TSistemaCertidao::Pessoas:
        return QStringLiteral("Pessoas");
    default:
        return QStringLiteral("Nenhum");
    }
}

// SistemaDoModulo goes the other way but is not an exact inverse: KRAZ maps to Imobiliario there
// and comes back from here as IPTU. Nenhum gives an empty module.
QString ModuloSistemaCertidao(TSistemaCertidao sistema)
{
    switch (sistema) {
    case TSistemaCertidao::Imobiliario:
        return QStringLiteral("IPTU");
    case TSistemaCertidao::Mobiliario:
        return QStringLiteral("PONF");
    case TSistemaCertidao::Pessoas:
        return QStringLiteral("DRYX");
    default:
        return QString();
    }
}

// Pessoas has no case of its own: it shares 4 with Nenhum, so a 4 does not tell the two apart.
int TipoEmissaoSistemaCertidao(TSistemaCertidao sistema)
{
    switch (sistema) {
    case TSistemaCertidao::Imobiliario:
        return 1;
    case TSistemaCertidao::Mobiliario:
        return 2;
    default:
        return 4;
    }
}

// Case and surrounding blanks do not matter. A module not listed becomes Nenhum, on which
// PesquisarDebitos returns without searching.
TSistemaCertidao SistemaDoModulo(const QString &modulo)
{
    const QString m = modulo.trimmed().toUpper();
    if (m == QStringLiteral("IPTU") || m == QStringLiteral("KRAZ"))
        return TSistemaCertidao::Imobiliario;
    if (m == QStringLiteral("PONF"))
        return TSistemaCertidao::Mobiliario;
    if (m == QStringLiteral("DRYX"))
        return TSistemaCertidao::Pessoas;
    return TSistemaCertidao::Nenhum;
}

// ---- Parameters

QList<int> ListaContasCertidao(const QString &texto)
{
    // A malformed item stops the reading. Skipping it could leave the list empty, and an empty
    // list later means no restriction. "12,15" gives two accounts; "12,x" is refused with the
    // whole text quoted.
    QList<int> contas;
    for (const QString &item : Itens(texto)) {
        bool ok = false;
        const int conta = item.toInt(&ok);
        if (!ok)
            throw EKoltErro(QStringLiteral("O parâmetro DEBISSTR deve conter códigos de conta separados por vírgula: \"%1\".")
                                .arg(texto));
        contas.append(conta);
    }
    return contas;
}

// Codes are one or two letters or digits, upper-cased here because Ler hands SUCTRIB over without
// passing it through Parametro. "1a, 20" gives "1A" and "20"; "123" is refused.
QStringList ListaTributosCertidao(const QString &texto)
{
    static const QRegularExpression tributo(QStringLiteral("^[0-9A-Za-z]{1,2}$"));
    QStringList tributos;
    for (const QString &item : Itens(texto)) {
        if (!tributo.match(item).hasMatch())
            throw EKoltErro(QStringLiteral("O parâmetro SUCTRIB deve conter códigos de tributo separados por vírgula: \"%1\".")
                                .arg(texto));
        tributos.append(item.toUpper());
    }
    return tributos;
}

// TPesquisaCertidao keeps its own copy of this snapshot, so a parameter changed later does not
// alter a search under way. A malformed list in DEBISSTR or SUCTRIB throws EKoltErro, and the
// caller then gets no set at all.
TParametrosCertidao TParametrosCertidao::Ler()
{
    const QString kolt = QStringLiteral("KOLT");
    const QString ponf = QStringLiteral("PONF");
    TParametrosCertidao p;
    p.DbtoImob = Sim(QStringLiteral("DBTOIMOB"), kolt, QStringLiteral("S"));
    p.DbtoMobi = Sim(QStringLiteral("DBTOMOBI"), kolt, QStringLiteral("S"));
    p.DebtoBlq = Sim(QStringLiteral("DEBTOBLQ"), kolt, QStringLiteral("S"));
    p.DebtoZoc = Sim(QStringLiteral("DEBTOZOC"), kolt, QStringLiteral("S"));
    p.PosEfNeg = Sim(QStringLiteral("POSEFNEG"), kolt, QStringLiteral("N"));
    p.Suspenso = Sim(QStringLiteral("SUSPENSO"), kolt, QStringLiteral("N"));
    p.CpParVen = Sim(QStringLiteral("CPPARVEN"), kolt, QStringLiteral("N"));
    p.Vincenda = Sim(QStringLiteral("VINCENDA"), kolt, QStringLiteral("N"));
    p.Tolerar = Inteiro(QStringLiteral("TOLERAR"), kolt, 0);
    p.DebIssPP = Sim(QStringLiteral("DEBISSPP"), kolt, QStringLiteral("N"));
    p.DebIssTr = ListaContasCertidao(Parametro(QStringLiteral("DEBISSTR"), kolt, QString()));
    p.ProcCert = Inteiro(QStringLiteral("PROCCERT"), kolt, 1);
    p.NadiCert = Sim(QStringLiteral("NADICERT"), kolt, QStringLiteral("N"));
    // A 1/0 switch, unlike the S/N ones around it; Sim would read a "1" as no.
    p.SucCertD = Parametro(QStringLiteral("SUCCERTD"), ponf, QStringLiteral("0")) == QStringLiteral("1");
    // Read for Info.Modulo and Info.Competencia where the others name a fixed module, so the list
    // can differ with the module that is running.
    p.SucTrib = ListaTributosCertidao(
        ParametroValor(QStringLiteral("SUCTRIB"), Info.Modulo, QString(), Info.Competencia).toString());
    p.PonkNLin = Sim(QStringLiteral("PONKNLIN"), ponf, QStringLiteral("N"));
    p.EdebWebQ = Sim(QStringLiteral("EDEBWEBQ"), ponf, QStringLiteral("N"));
    // The same parameter with the opposite default. When the defaults come back, EdebWebQ and
    // EdebWebQGravadoN are both false; this one is true only for an explicit N, which
    // ParcelasOrigem has to tell from no value.
    p.EdebWebQGravadoN = Parametro(QStringLiteral("EDEBWEBQ"), ponf, QStringLiteral("S")) == QStringLiteral("N");
    p.CertSeca = Sim(QStringLiteral("CERTSECA"), ponf, QStringLiteral("N"));
    // The default 1 is a value LacunasContam does not accept, so gaps count only when the
    // parameter says 0 or 2.
    p.ConEscDe = Inteiro(QStringLiteral("CONESCDE"), ponf, 1);
    return p;
}

// ---- The decision

int DecidirTipoCertidao(const TAchadosCertidao &a, const TParametrosCertidao &p)
{
    // Suspended debts weigh in one of three ways: Suspenso ignores them, PosEfNeg without Suspenso
    // leads to the negative-effect kind, and only with both off do they make the certificate
    // positive.
    const bool suspensosContam = !p.PosEfNeg && !p.Suspenso;
    // Positive is tested first, so a single open debt outweighs any milder finding. Open agreement
    // instalments belong here only under CpParVen.
    if (a.DividasAbertas || (a.AcordosAbertos && p.CpParVen) || a.ParcelasVencidas
        || (suspensosContam && (a.DividasSuspensas || a.CarnesSuspensos)))
        return TipoCertidao::Positiva;
    // Example: the only finding is AcordosAbertos and CpParVen is off. The test above fails; with
    // PosEfNeg on this one gives the negative-effect kind, with it off the certificate is
    // negative.
    if (p.PosEfNeg
        && ((!p.Suspenso && (a.CarnesSuspensos || a.DividasSuspensas)) || a.AcordosNoPrazo
            || (a.AcordosAbertos && !p.CpParVen)))
        return TipoCertidao::PositivaEfeitoNegativa;
    return TipoCertidao::Negativa;
}

// ---- Options

TOpcoesCertidao TOpcoesCertidao::DoSistema(TSistemaCertidao sistema, const QString &inscricao,
                                           const TParametrosCertidao &parametros)
{
    // What a case does not set keeps the default of TOpcoesCertidao. A person's search switches
    // all four modules on whatever the parameters say, while a property or a business follows its
    // own.
    TOpcoesCertidao o;
    o.Sistema = sistema;
    o.Inscricao = inscricao.trimmed();
    switch (sistema) {
    case TSistemaCertidao::Imobiliario:
        o.Imobiliario = parametros.DbtoImob;
        o.Contribuicao = parametros.DebtoBlq;
        break;
    case TSistemaCertidao::Mobiliario:
        o.Mobiliario = parametros.DbtoMobi;
        break;
    case TSistemaCertidao::Pessoas:
        o.Imobiliario = true;
        o.Mobiliario = true;
        o.PrecoPublico = true;
        o.Contribuicao = true;
        break;
    default:
        break;
    }
    return o;
}

// ---- The search

TPesquisaCertidao::TPesquisaCertidao(TParametrosCertidao parametros)
    : FParametros(std::move(parametros))
{
}

// 0 makes gaps count in every search, 2 only when the options ask for ConsiderarEscrituracao; with
// other values they stay out of both the list and the decision.
bool TPesquisaCertidao::LacunasContam() const
{
    return FParametros.ConEscDe == 0 || (FParametros.ConEscDe == 2 && FOpcoes.ConsiderarEscrituracao);
}

// Works on a copy, leaving FResultados without the gaps. Pesquisar has already sorted the rows,
// but the gaps are appended at the end and need a fresh sort. Being stable, it keeps the order of
// the searches among rows with equal keys.
QList<TLinhaCertidao> TPesquisaCertidao::ResultadosComLacunas() const
{
    QList<TLinhaCertidao> linhas = FResultados;
    if (LacunasContam())
        linhas += FLacunas;
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const TLinhaCertidao &x, const TLinhaCertidao &y) { return x.Chave < y.Chave; });
    return linhas;
}

// Both options on and both off give the same "0,1", so choosing no nature searches the two of them
// and the "in (...)" lists are never empty.
QString TPesquisaCertidao::ListaNaturezas() const
{
    if (FOpcoes.Tributaria && !FOpcoes.NaoTributaria)
        return QStringLiteral("0");
    if (FOpcoes.NaoTributaria && !FOpcoes.Tributaria)
        return QStringLiteral("1");
    return QStringLiteral("0,1");
}

// What a previous search left is cleared before the first check, so the object can be used again
// and a refused search leaves no old rows or flags behind. The order of the steps matters:
// existence is settled before the base is read, and the decision waits for the last search because
// each one may raise flags.
void TPesquisaCertidao::Pesquisar(const TOpcoesCertidao &opcoes)
{
    FOpcoes = opcoes;
    FOpcoes.Inscricao = opcoes.Inscricao.trimmed();
    FAchados = TAchadosCertidao();
    FResultados.clear();
    FLacunas.clear();
    FRegimes.clear();
    FBase = TBaseCertidao();
    // Fixed once so that cut-off dates and valuations agree even when the search runs past
    // midnight.
    FHoje = QDate::currentDate();
    if (FOpcoes.Inscricao.isEmpty())
        throw ERecusa(QStringLiteral("Processar Certidão"), QStringLiteral("Digite uma Inscrição para pesquisa"));
    // Comes before the existence check, where letters would become id -1 and end in the general
    // refusal about the Sigla.
    if (FOpcoes.Sistema == TSistemaCertidao::Pessoas)
        ValidarPessoaCertidao(FOpcoes.Inscricao);
    VerificarExistencia();
    LerBase();

    const bool pessoas = FOpcoes.Sistema == TSistemaCertidao::Pessoas;
    // Stays empty for a person: his debts count whatever module they came from, and they are
    // linked by debtor (D011) instead of inscription (D019).
    QString condicao;
    if (FOpcoes.Sistema == TSistemaCertidao::Imobiliario)
        condicao = QStringLiteral(" and c.D001 = 'IPTU'");
    else if (FOpcoes.Sistema == TSistemaCertidao::Mobiliario)
        condicao = QStringLiteral(" and c.D001 = 'PONF'");
    PesquisarRegistro(condicao, pessoas ? QStringLiteral("c.D011") : QStringLiteral("c.D019"));
    // A property's contributions take a second pass over the register with their own module
    // condition. The passes only raise flags, so this one adds to the first one's findings and
    // cannot undo them.
    if (FOpcoes.Sistema == TSistemaCertidao::Imobiliario && FOpcoes.Contribuicao)
        PesquisarRegistro(QStringLiteral(" and c.D001 = 'BLQ'"), QStringLiteral("c.D019"));
    PesquisarOrigens();

    std::stable_sort(FResultados.begin(), FResultados.end(),
                     [](const TLinhaCertidao &x, const TLinhaCertidao &y) { return x.Chave < y.Chave; });
    FBase.TipoCertidao = DecidirTipoCertidao(FAchados, FParametros);
}

void TPesquisaCertidao::VerificarExistencia()
{
    // The origin register is consulted only when the first query finds nothing, so an inscription
    // with debts but no row in its own register is still searched.
    if (!ExisteDivida() && !ExisteOrigem())
        throw ERecusa(QStringLiteral("Processar Certidão"),
                      QStringLiteral("Sigla digitada não existe para os Módulos selecionados!\r\rCertifique-se que o número "
                                     "da Sigla está correto e que a Sigla digitada pertence aos módulos selecionados na "
                                     "área superior desta janela."));
}

bool TPesquisaCertidao::ExisteDivida() const
{
    // For a person the question is whether he is in ROJ_PESSOA, with or without debts. Text that
    // is no id gives -1 and is answered without a query.
    if (FOpcoes.Sistema == TSistemaCertidao::Pessoas) {
        const int id = IdPessoa(FOpcoes.Inscricao);
        return id >= 0
            && ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(1) from ROJ_PESSOA where ID_PESSOA = :ID"),
                             {{QStringLiteral("ID"), id}})
                       .toInt()
                > 0;
    }
    // The searched system's own module counts even with its option off. A property with only
    // Contribuicao on gives " and ((D001 = 'BLQ') or (D001 = 'IPTU'))"; with the list empty, any
    // module is accepted.
    QStringList modulos;
    if (FOpcoes.Contribuicao)
        modulos.append(QStringLiteral("(D001 = 'BLQ')"));
    if (FOpcoes.Mobiliario || FOpcoes.Sistema == TSistemaCertidao::Mobiliario)
        modulos.append(QStringLiteral("(D001 = 'PONF')"));
    if (FOpcoes.Imobiliario || FOpcoes.Sistema == TSistemaCertidao::Imobiliario)
        modulos.append(QStringLiteral("(D001 = 'IPTU')"));
    if (FOpcoes.PrecoPublico)
        modulos.append(QStringLiteral("(D001 = 'ZOC')"));
    // The debt register's table and identifying column come from its link
    // record, as every module's search does.
    const TDicInfo divida = DicCamposLink(QStringLiteral("KOLT"));
    // Table and column names cannot be bound as values, so they enter as text; the typed
    // inscription is bound.
    QString sql = QStringLiteral("select count(1) from %1 where %2 = :INSCRICAO").arg(divida.Tabela_Dados, divida.Campo_Ident);
    if (!modulos.isEmpty())
        sql += QStringLiteral(" and (") + modulos.join(QStringLiteral(" or ")) + QStringLiteral(")");
    return ValorUnicoSQL(AliasPadrao, sql, {{QStringLiteral("INSCRICAO"), FOpcoes.Inscricao}}).toInt() > 0;
}

bool TPesquisaCertidao::ExisteOrigem() const
{
    // A person was already settled by ExisteDivida, which looks in the person register.
    if (FOpcoes.Sistema == TSistemaCertidao::Pessoas)
        return false;
    QString sql;
    QVariant valor = FOpcoes.Inscricao;
    // Only the first branch that applies is consulted: with Imobiliario on, the property register
    // alone answers, whatever other options are on.
    if (FOpcoes.Sistema == TSistemaCertidao::Imobiliario || FOpcoes.Imobiliario) {
        sql = QStringLiteral("select count(1) from DRYX_IMOVEIS where I000 = :V");
    } else if (FOpcoes.Sistema == TSistemaCertidao::Mobiliario || FOpcoes.Mobiliario) {
        sql = QStringLiteral("select count(1) from DRYX_MOBILIARIO where M000 = :V");
        if (!FOpcoes.ValidarInativas)
            sql += QStringLiteral(" and (M005 = 'S')");
    } else if (FOpcoes.PrecoPublico) {
        // C001 is compared as a number, so text with anything but digits is answered before it
        // reaches the database.
        if (!SoDigitos(FOpcoes.Inscricao))
            return false;
        sql = QStringLiteral("select count(1) from ZOC_CADASTRO_GUIAS where C001 = :V");
        if (!FOpcoes.ValidarInativas)
            sql += QStringLiteral(" and (C007 = 'S')");
        valor = FOpcoes.Inscricao.toLongLong();
    } else if (FOpcoes.Contribuicao) {
        // Has a query of its own so that a database error here becomes the contributions refusal.
        // FalhaContribuicoes never returns, so control does not pass from the catch to the common
        // query below.
        try {
            return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(1) from BLQ_CADASTRO where M001 = :V"),
                                 {{QStringLiteral("V"), valor}})
                       .toInt()
                > 0;
        } catch (const EBancoDados &) {
            FalhaContribuicoes();
        }
    } else {
        return false;
    }
    return ValorUnicoSQL(AliasPadrao, sql, {{QStringLiteral("V"), valor}}).toInt() > 0;
}

void TPesquisaCertidao::LerBase()
{
    // The owner's (or the person's) trade name comes from the legal
    // person's row; the street of a property or business from the street
    // register, of a person from the newest of his addresses.
    QString sql;
    QVariant valor = FOpcoes.Inscricao;
    // The three statements give seven columns in the same order, which lets the code below read
    // them by position: reference, inscription, name, trade name, street, number, complement. Keep
    // that order when changing one. The left joins keep the row when the owner, trade name or
    // street is missing.
    switch (FOpcoes.Sistema) {
    case TSistemaCertidao::Imobiliario:
        sql = QStringLiteral("select a.REFERENCIAL, a.I000, p.NOME_RAZAO, j.FANTASIA, l.L004, a.I007, a.I008 "
                             "from DRYX_IMOVEIS a left join ROJ_PESSOA p on p.ID_PESSOA = a.I001 "
                             "left join ROJ_PESSOA_JURIDICA j on j.ID_PESSOA_JURIDICA = p.ID_PESSOA_JURIDICA "
                             "left join DRYX_LOGRA l on l.REFERENCIAL = a.I002 "
                             "where a.I000 = :V order by a.REFERENCIAL desc");
        break;
    case TSistemaCertidao::Mobiliario:
        sql = QStringLiteral("select a.REFERENCIAL, a.M000, p.NOME_RAZAO, j.FANTASIA, l.L004, a.M019, a.M020 "
                             "from DRYX_MOBILIARIO a left join ROJ_PESSOA p on p.ID_PESSOA = a.M001 "
                             "left join ROJ_PESSOA_JURIDICA j on j.ID_PESSOA_JURIDICA = p.ID_PESSOA_JURIDICA "
                             "left join DRYX_LOGRA l on l.REFERENCIAL = a.M015 where a.M000 = :V");
        if (!FOpcoes.ValidarInativas)
            sql += QStringLiteral(" and (a.M005 = 'S' or a.M005 is null)");
        // Only the first row is read, so the descending order picks the highest REFERENCIAL when
        // an inscription has several rows.
        sql += QStringLiteral(" order by a.REFERENCIAL desc");
        break;
    default:
        sql = QStringLiteral("select p.ID_PESSOA, p.ID_PESSOA, p.NOME_RAZAO, j.FANTASIA, e.DS_LOGRADOURO, e.NR_ENDERECO, "
                             "e.COMPLEMENTO from ROJ_PESSOA p "
                             "left join ROJ_PESSOA_JURIDICA j on j.ID_PESSOA_JURIDICA = p.ID_PESSOA_JURIDICA "
                             "left join ROJ_ENDERECO e on e.ID_ENDERECO = (select max(e2.ID_ENDERECO) from ROJ_ENDERECO e2 "
                             "where e2.ID_PESSOA = p.ID_PESSOA) where p.ID_PESSOA = :V");
        valor = IdPessoa(FOpcoes.Inscricao);
        break;
    }
    // Set before the query, so that an inscription known only from its debts still yields a base
    // with module and inscription; the remaining fields then keep their initial values.
    FBase.Modulo = ModuloSistemaCertidao(FOpcoes.Sistema);
    FBase.Inscricao = FOpcoes.Inscricao;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("V"), valor);
    consulta.Executar();
    if (!consulta.Proximo())
        return;
    const auto texto = [&](int coluna) { return consulta.Valor(coluna).toString().trimmed(); };
    FBase.Referencial = consulta.Valor(0).toInt();
    FBase.Inscricao = texto(1);
    FBase.Nome = texto(2).left(100);
    FBase.NomeFantasia = texto(3);
    FBase.Logradouro = texto(4);
    FBase.Numero = texto(5);
    FBase.Complemento = texto(6);
    // Address parts are cut for a person only, while the name's limit of 100 applies to every
    // system.
    if (FOpcoes.Sistema == TSistemaCertidao::Pessoas) {
        FBase.Logradouro.truncate(60);
        FBase.Numero.truncate(10);
        FBase.Complemento.truncate(30);
    }
}

int TPesquisaCertidao::TitularEmpresa() const
{
    // max() gives one row even when nothing matches; its null becomes 0, which the callers take as
    // no holder. With several rows for the inscription the highest person id is used.
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select max(M001) from DRYX_MOBILIARIO where M000 = :V"),
                         {{QStringLiteral("V"), FOpcoes.Inscricao}})
        .toInt();
}

int TPesquisaCertidao::EmpresaAntecessora() const
{
    // Asked first because the query below would fail on a database without this table; having none
    // counts as having no predecessor.
    if (!ExisteTabela(AliasPadrao, QStringLiteral("NAQ_SUCESSAO")))
        return 0;
    // Gives the predecessor's REFERENCIAL, not its inscription, which is why PesquisarOrigens
    // searches it by mob.REFERENCIAL. Only successions with ST_SUCESSAO 1 are considered, and 0
    // means none.
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select max(s.REF_MOB_ANTECESSOR) from NAQ_SUCESSAO s inner join DRYX_MOBILIARIO m "
                                        "on m.REFERENCIAL = s.REF_MOB_SUCESSOR where m.M000 = :V and s.ST_SUCESSAO = 1"),
                         {{QStringLiteral("V"), FOpcoes.Inscricao}})
        .toInt();
}

// Runs the register searches for one module condition and turns their answers into flags; the rows
// are added inside DividasSemCarne and DividasEmAcordo. vinculo is the column matched with the
// inscription or, for a person, with his id.
void TPesquisaCertidao::PesquisarRegistro(const QString &condicaoModulo, const QString &vinculo)
{
    const bool pessoas = FOpcoes.Sistema == TSistemaCertidao::Pessoas;
    const QVariant valor = pessoas ? QVariant(IdPessoa(FOpcoes.Inscricao)) : QVariant(FOpcoes.Inscricao);
    // A business's holder: his public-price debts count with DEBISSPP.
    const bool titular = condicaoModulo.contains(QStringLiteral("'PONF'")) && FParametros.DebIssPP;
    const int dono = titular ? TitularEmpresa() : 0;
    // DividasSemCarne answers true for nothing found, hence the negations. Both calls are made
    // before their answers are joined because each also adds rows; a short-circuit between them
    // would drop the holder's debts from the list.
    auto semCarne = [&](int status) {
        const bool vazio = DividasSemCarne(status, condicaoModulo, vinculo, valor, {});
        if (dono == 0)
            return !vazio;
        const bool vazioTitular = DividasSemCarne(status, QStringLiteral(" and c.D001 = 'ZOC'"), QStringLiteral("c.D011"),
                                                  dono, FParametros.DebIssTr);
        return !(vazio && vazioTitular);
    };
    auto emAcordo = [&](int modo) {
        bool achou = DividasEmAcordo(modo, condicaoModulo, vinculo, valor, {});
        // The call stands before "|| achou" so that it runs, and adds its rows, even when the
        // business's own search has already found something.
        if (dono != 0)
            achou = DividasEmAcordo(modo, QStringLiteral(" and c.D001 = 'ZOC'"), QStringLiteral("c.D011"), dono,
                                    FParametros.DebIssTr)
                || achou;
        return achou;
    };
    if (semCarne(0))
        FAchados.DividasAbertas = true;
    // The flag goes up even under Suspenso, when these debts make no rows; DecidirTipoCertidao
    // disregards it then.
    if (semCarne(6))
        FAchados.DividasSuspensas = true;
    // Overdue agreement instalments (all open ones with VINCENDA).
    if (emAcordo(FParametros.Vincenda ? 0 : -1))
        FAchados.AcordosAbertos = true;
    // Not under Vincenda: mode 0 has already taken every open instalment, and mode 1 would list
    // those still in term a second time. With PosEfNeg off the decision does not use this flag.
    if (FParametros.PosEfNeg && !FParametros.Vincenda && emAcordo(1))
        FAchados.AcordosNoPrazo = true;
}

// Register debts of one status without agreement carnê; true when none.
bool TPesquisaCertidao::DividasSemCarne(int status, const QString &condicaoModulo, const QString &vinculo,
                                        const QVariant &valor, const QList<int> &contas)
{
    // Tributes marked PAG_VOLUNTARIO 'S' for the year are left out, and coalesce keeps the debt
    // when there is no detail row. Details are found by year plus '00', so D004 2023 looks for
    // 202300. All placeholders are filled in one call, so text put in for one is not searched for
    // the others.
    QString sql = QStringLiteral(
        "select c.D000, c.D010, c.D004, c.D020, t.DESCRICAO, c.D011, p.NOME_RAZAO, c.D012, c.D019, c.ID_EXECUCAO, c.D007 "
        "from KOLT_LDIVIDA c inner join ZEQ_TRIBUTOS t on t.TRIBUTO = c.D020 "
        "left join ROJ_PESSOA p on p.ID_PESSOA = c.D011 "
        "left join ZEQ_TRIBUTOS_DETALHES td on td.TRIBUTO = c.D020 and td.COMPETENCIA = c.D004 || '00' "
        "where coalesce(td.PAG_VOLUNTARIO, 'N') <> 'S' and t.NATUREZA_COBRANCA in (%1) and %2 = :VINCULO "
        "and c.D029 = :STATUS%3%4%5 order by c.D000")
                      .arg(ListaNaturezas(), vinculo, condicaoModulo,
                           FOpcoes.Devedor != 0 ? QStringLiteral(" and (c.D011 = :DEVEDOR)") : QString(),
                           RestricaoContasDivida(contas));
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("VINCULO"), valor);
    consulta.Vincular(QStringLiteral("STATUS"), status);
    // Bound only when the statement carries the placeholder, under the same test that put it
    // there.
    if (FOpcoes.Devedor != 0)
        consulta.Vincular(QStringLiteral("DEVEDOR"), FOpcoes.Devedor);
    consulta.Executar();
    // Suspended debts under Suspenso are still read, so the answer reports that they exist, but
    // they make no rows.
    const bool conta = status == 0 || (status == 6 && !FParametros.Suspenso);
    bool vazio = true;
    while (consulta.Proximo()) {
        vazio = false;
        if (!conta)
            continue;
        TLinhaCertidao l;
        // D010 fills both; Adicionar replaces Total when the carnê can be valued, while Valor
        // keeps the register's amount.
        l.Total = consulta.Valor(1).toDouble();
        l.Valor = l.Total;
        l.Competencia = consulta.Valor(2).toString().trimmed();
        const QString tributo = consulta.Valor(3).toString().trimmed();
        l.Tributo = QStringLiteral("Dívida Ativa");
        l.Devedor = consulta.Valor(5).toInt();
        l.CodPessoa = l.Devedor;
        l.Contribuinte = consulta.Valor(6).toString().left(60);
        l.RefCarne = consulta.Valor(7).toInt();
        l.InscricaoOrigem = consulta.Valor(8).toString().trimmed();
        l.IdExecucao = consulta.Valor(9).toInt();
        l.Aviso = consulta.Valor(10).toInt();
        l.ReferencialDados = consulta.Valor(0).toInt();
        l.Status = status == 6 ? QStringLiteral("Suspenso") : QStringLiteral("Em Aberto");
        l.Modulo = QStringLiteral("KOLT");
        // Takes the tribute's own code, because l.Tributo now holds the fixed "Dívida Ativa" and
        // would not tell the rows apart.
        l.Chave = Chave(l.Modulo, l.Competencia, tributo, 0);
        // 0 sends Adicionar to the carnê's instalment 0; a debt without a carnê keeps the
        // register's amount.
        Adicionar(l, QStringLiteral("KOLT"), 0);
    }
    return vazio;
}

// Register debts in agreement with the agreement's open instalments:
// modo -1 only those due before today less the tolerance, 1 only those due
// on or after it, 0 all. True when some were found.
bool TPesquisaCertidao::DividasEmAcordo(int modo, const QString &condicaoModulo, const QString &vinculo,
                                        const QVariant &valor, const QList<int> &contas)
{
    // With today the 20th and Tolerar 5, the cut-off is the 15th: an instalment due on the 14th is
    // overdue (mode -1), one due on the 15th is still in term (mode 1). The two modes never share
    // an instalment.
    QString prazo;
    if (modo < 0)
        prazo = QStringLiteral(" and a.VENCIMENTO < :CORTE");
    else if (modo > 0)
        prazo = QStringLiteral(" and a.VENCIMENTO >= :CORTE");
    // One row per agreement carnê and instalment. D010 is summed over the debts in the agreement:
    // debts of 100 and 50 with three open instalments give three rows, each with a total of 150
    // before valuation. The other columns go through max(), so where the debts differ the highest
    // value is shown.
    const QString sql = QStringLiteral(
        "select c.D012, max(c.D019), max(c.D011), max(p.NOME_RAZAO), max(k.REFERENCIAL_DADOS), max(k.AVISO), "
        "a.REFERENCIAL, max(a.PARCELA), max(a.VENCIMENTO), max(a.VALOR), max(a.STATUS), sum(c.D010), max(c.D022) "
        "from KOLT_LDIVIDA c inner join KOLT_CARNES k on k.REFERENCIAL = c.D012 and k.STATUS < 6 "
        "inner join ZEQ_TRIBUTOS t on t.TRIBUTO = c.D020 "
        "left join ZEQ_TRIBUTOS_DETALHES td on td.TRIBUTO = c.D020 and td.COMPETENCIA = c.D004 || '00' "
        "inner join KOLT_PARCELAS a on a.REFERENCIAL_CARNE = c.D012 and a.STATUS in (0, 3, 7, 13) "
        "left join ROJ_PESSOA p on p.ID_PESSOA = c.D011 "
        "where coalesce(td.PAG_VOLUNTARIO, 'N') <> 'S' and t.NATUREZA_COBRANCA in (%1) and %2 = :VINCULO "
        "and c.D029 = 1%3%4%5%6 group by c.D012, a.REFERENCIAL order by c.D012, a.REFERENCIAL")
                            .arg(ListaNaturezas(), vinculo, condicaoModulo,
                                 FOpcoes.Devedor != 0 ? QStringLiteral(" and (c.D011 = :DEVEDOR)") : QString(),
                                 RestricaoContasDivida(contas), prazo);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("VINCULO"), valor);
    if (FOpcoes.Devedor != 0)
        consulta.Vincular(QStringLiteral("DEVEDOR"), FOpcoes.Devedor);
    // Mode 0 has no cut-off in its statement, so nothing is bound for it. Midnight puts the whole
    // cut-off day on the later side.
    if (modo != 0)
        consulta.Vincular(QStringLiteral("CORTE"), QDateTime(FHoje.addDays(-FParametros.Tolerar), QTime(0, 0)));
    consulta.Executar();
    bool achou = false;
    while (consulta.Proximo()) {
        achou = true;
        TLinhaCertidao l;
        l.RefCarne = consulta.Valor(0).toInt();
        l.InscricaoOrigem = consulta.Valor(1).toString().trimmed();
        l.Devedor = consulta.Valor(2).toInt();
        l.CodPessoa = l.Devedor;
        l.Contribuinte = consulta.Valor(3).toString().left(60);
        l.ReferencialDados = consulta.Valor(4).toInt();
        l.Aviso = consulta.Valor(5).toInt();
        l.Parcela = consulta.Valor(7).toInt();
        l.Vencimento = consulta.Valor(8).toDate();
        l.Valor = consulta.Valor(9).toDouble();
        const int status = consulta.Valor(10).toInt();
        l.Status = TDebitosContribuinte::TextoStatusParcela(status);
        l.Total = consulta.Valor(11).toDouble();
        const QDate acordo = consulta.Valor(12).toDate();
        // The competence is the year of D022, left empty when there is no date.
        l.Competencia = acordo.isValid() ? QString::number(acordo.year()) : QString();
        l.Tributo = QStringLiteral("Dívida Ativa");
        l.Modulo = QStringLiteral("KOLT");
        // The carnê number stands where other rows have the tribute, keeping an agreement's
        // instalments together: 2023, carnê 815 and instalment 2 give "KOLT202381500002".
        l.Chave = Chave(l.Modulo, l.Competencia, QString::number(l.RefCarne), l.Parcela);
        // Only an instalment of status 0 is valued by itself; for the others 0 makes Adicionar use
        // the carnê's instalment 0.
        Adicionar(l, QStringLiteral("KOLT"), status == 0 ? consulta.Valor(6).toInt() : 0);
    }
    return achou;
}

void TPesquisaCertidao::PesquisarOrigens()
{
    const QString insc = FOpcoes.Inscricao;
    // A person is matched on the owner's column of each register, the one Origem gives as Dono, so
    // his carnês are found even when they name another debtor.
    if (FOpcoes.Sistema == TSistemaCertidao::Pessoas) {
        const QVariant pessoa = IdPessoa(insc);
        if (FOpcoes.Imobiliario)
            ParcelasOrigem(QStringLiteral("IPTU"), QStringLiteral("a.I001"), pessoa);
        if (FOpcoes.Mobiliario)
            ParcelasOrigem(QStringLiteral("PONF"), QStringLiteral("mob.M001"), pessoa);
        if (FOpcoes.PrecoPublico)
            ParcelasOrigem(QStringLiteral("ZOC"), QStringLiteral("a.C001"), pessoa);
        if (FOpcoes.Contribuicao)
            ParcelasOrigem(QStringLiteral("BLQ"), QStringLiteral("a.M002"), pessoa);
        return;
    }
    // PrecoPublico is not looked at from here on: for an inscription, ZOC instalments come in only
    // through the business's holder below.
    if (FOpcoes.Imobiliario)
        ParcelasOrigem(QStringLiteral("IPTU"), QStringLiteral("a.I000"), insc);
    if (FOpcoes.Contribuicao)
        ParcelasOrigem(QStringLiteral("BLQ"), QStringLiteral("a.M001"), insc);
    if (FOpcoes.Mobiliario) {
        ParcelasOrigem(QStringLiteral("PONF"), QStringLiteral("a.M000"), insc);
        // An empty tribute list would lift the restriction in ParcelasOrigem and bring in the
        // predecessor's overdue instalments of every tribute, so the succession is followed only
        // when SUCTRIB names some.
        if (FParametros.SucCertD && !FParametros.SucTrib.isEmpty()) {
            const int antecessora = EmpresaAntecessora();
            if (antecessora != 0)
                ParcelasOrigem(QStringLiteral("PONF"), QStringLiteral("mob.REFERENCIAL"), antecessora,
                               FParametros.SucTrib);
        }
        if (FParametros.ChecagemServicos())
            ChecagemServicos();
        // The holder is searched as a person in the public-price register, limited to the accounts
        // of DEBISSTR if there are any. PesquisarRegistro does the same for his debts already in
        // the debt register.
        if (FParametros.DebIssPP) {
            const int titular = TitularEmpresa();
            if (titular != 0)
                ParcelasOrigem(QStringLiteral("ZOC"), QStringLiteral("a.C001"), titular, {}, FParametros.DebIssTr);
        }
    }
}

void TPesquisaCertidao::ParcelasOrigem(const QString &modulo, const QString &campo, const QVariant &valor,
                                       const QStringList &tributos, const QList<int> &contas)
{
    // modulo and campo become part of the statement's text, so callers pass literals for them; the
    // searched value is bound.
    const TOrigem origem = Origem(modulo);
    QString extras;
    // The tribute named by FATURA is left out. It is looked up for each carnê's own competence, so
    // it may differ from one year to the next.
    if (modulo == QStringLiteral("PONF") && FParametros.EdebWebQGravadoN)
        extras += QStringLiteral(" and (b.TRIBUTO <> (select PARAM.VALOR from UVE_PARAMETROS PARAM where "
                                 "(PARAM.PARAMETRO = 'FATURA') and (PARAM.MODULO = 'PONF') and (PARAM.COMPETENCIA = b.COMPETENCIA)))");
    TValoresSQL valoresTributos;
    // CondicaoEmLista writes the condition and fills valoresTributos with the names and values it
    // expects; they must be bound below, before Executar.
    if (!tributos.isEmpty())
        extras += QStringLiteral(" and ")
                  + CondicaoEmLista(QStringLiteral("b.TRIBUTO"), QVariantList(tributos.cbegin(), tributos.cend()),
                                    QStringLiteral("TRIB"), valoresTributos);
    if (!contas.isEmpty())
        extras += QStringLiteral(" and (select count(1) from ZOC_MOVIMENTOS zm where zm.REFERENCIAL_CARNE = b.REFERENCIAL "
                                 "and zm.CONTA in (%1)) >= 1")
                      .arg(ListaInteiros(contas));
    // PARCELA > 0 leaves out instalment 0, which Adicionar uses to value a carnê. Only what fell
    // due before the cut-off comes back: with today the 20th and Tolerar 5, an instalment due on
    // the 15th does not. The module name forms the table names, as in PONF_CARNES and
    // PONF_PARCELAS.
    const QString sql =
        QStringLiteral("select distinct b.REFERENCIAL, pa.REFERENCIAL, pa.PARCELA, pa.VENCIMENTO, pa.VALOR, pa.STATUS, "
                       "b.REFERENCIAL_DADOS, b.COMPETENCIA, b.TRIBUTO, t.DESCRICAO, b.DEVEDOR, b.AVISO, %1, "
                       "p.NOME_RAZAO, %2 "
                       "from %3 inner join %4_CARNES b on %5 and b.STATUS in (2, 3, 4, 5, 12) "
                       "inner join %4_PARCELAS pa on pa.REFERENCIAL_CARNE = b.REFERENCIAL and pa.PARCELA > 0 "
                       "and pa.STATUS in (0, 3, 7, 13) "
                       "left join ROJ_PESSOA p on p.ID_PESSOA = b.DEVEDOR "
                       "inner join ZEQ_TRIBUTOS t on t.TRIBUTO = b.TRIBUTO "
                       "left join ZEQ_TRIBUTOS_DETALHES td on td.TRIBUTO = b.TRIBUTO and td.COMPETENCIA = b.COMPETENCIA || '00' "
                       "where coalesce(td.PAG_VOLUNTARIO, 'N') <> 'S' and t.NATUREZA_COBRANCA in (%6) and %7 = :VALOR "
                       "and pa.VENCIMENTO < :CORTE%8 order by pa.VENCIMENTO, pa.REFERENCIAL")
            .arg(modulo == QStringLiteral("IPTU")   ? QStringLiteral("a.I000")
                 : modulo == QStringLiteral("PONF") ? QStringLiteral("a.M000")
                 : modulo == QStringLiteral("BLQ")  ? QStringLiteral("a.M001")
                                                    : QStringLiteral("a.C000"),
                 origem.Dono, origem.Dados, modulo, origem.Juncao, ListaNaturezas(), campo, extras);
    TConsulta consulta(AliasPadrao);
    try {
        consulta.Preparar(sql);
        consulta.Vincular(QStringLiteral("VALOR"), valor);
        consulta.Vincular(QStringLiteral("CORTE"), QDateTime(FHoje.addDays(-FParametros.Tolerar), QTime(0, 0)));
        for (const auto &[nome, tributo] : valoresTributos)
            consulta.Vincular(nome, tributo);
        consulta.Executar();
    } catch (const EBancoDados &) {
        // Only a contributions failure becomes the refusal; an error in another module goes up
        // unchanged.
        if (modulo == QStringLiteral("BLQ"))
            FalhaContribuicoes();
        throw;
    }
    while (consulta.Proximo()) {
        TLinhaCertidao l;
        l.RefCarne = consulta.Valor(0).toInt();
        l.Parcela = consulta.Valor(2).toInt();
        l.Vencimento = consulta.Valor(3).toDate();
        l.Valor = consulta.Valor(4).toDouble();
        l.Total = l.Valor;
        const int status = consulta.Valor(5).toInt();
        l.Status = TDebitosContribuinte::TextoStatusParcela(status);
        l.ReferencialDados = consulta.Valor(6).toInt();
        l.Competencia = consulta.Valor(7).toString().trimmed();
        const QString tributo = consulta.Valor(8).toString().trimmed();
        l.Tributo = consulta.Valor(9).toString().trimmed();
        l.Devedor = consulta.Valor(10).toInt();
        l.CodPessoa = l.Devedor;
        l.Aviso = consulta.Valor(11).toInt();
        l.InscricaoOrigem = consulta.Valor(12).toString().trimmed();
        l.Contribuinte = consulta.Valor(13).toString().left(60);
        // Column 14 is the owner in the origin register; a debtor who is someone else is shown as
        // Compromissário.
        l.Proprietario = consulta.Valor(14).toInt() == l.Devedor ? Proprietario : Compromissario;
        l.Modulo = modulo;
        l.Chave = Chave(modulo, l.Competencia, tributo, l.Parcela);
        // Status 13 has a flag of its own because suspended carnês weigh only as the parameters
        // say, while one overdue instalment is enough for a positive certificate.
        if (status == 13)
            FAchados.CarnesSuspensos = true;
        else
            FAchados.ParcelasVencidas = true;
        Adicionar(l, modulo, status == 0 ? consulta.Valor(1).toInt() : 0);
    }
}

void TPesquisaCertidao::ChecagemServicos()
{
    // The gaps are kept apart from the rows because listing them depends on LacunasContam. The
    // same rule decides below whether gaps alone make the certificate positive, so the list and
    // the decision agree.
    const TResultadoServicos servicos =
        ChecarServicosCertidao(FOpcoes.Inscricao, ListaNaturezas(), FParametros.Tolerar, QDateTime(FHoje, QTime::currentTime()));
    FResultados += servicos.Linhas;
    FLacunas = servicos.Lacunas;
    FRegimes = servicos.Regimes;
    if (!servicos.Linhas.isEmpty() || (!servicos.Lacunas.isEmpty() && LacunasContam()))
        FAchados.ParcelasVencidas = true;
}

// Adds a row, valued at today by the payment core when it has a carnê:
// the row's own instalment when it is open, else instalment 0 of the carnê.
void TPesquisaCertidao::Adicionar(TLinhaCertidao linha, const QString &sistemaValores, int parcela)
{
    // ParcelasOrigem has already set this; rows from the debt register come without it and are
    // shown as the owner's.
    if (linha.Proprietario.isEmpty())
        linha.Proprietario = Proprietario;
    if (linha.RefCarne != 0) {
        int ref = parcela;
        if (ref == 0) {
            const QString tabela = sistemaValores + QStringLiteral("_PARCELAS");
            // The prefix picks the table: KOLT for the debt register, the module's own for origin
            // instalments. When there is no instalment 0 the result is 0 and the row keeps the
            // amounts it came with.
            ref = ValorUnicoSQL(AliasPadrao,
                                QStringLiteral("select max(REFERENCIAL) from %1 where REFERENCIAL_CARNE = :CARNE and PARCELA = 0")
                                    .arg(NomeSQL(tabela)),
                                {{QStringLiteral("CARNE"), linha.RefCarne}})
                      .toInt();
        }
        if (ref != 0) {
            // Valor stays as read; Total and its parts are replaced. The parts are rounded to two
            // places here, the total is taken as CalculaValores gives it.
            const TValoresParcela v = CalculaValores(sistemaValores, FHoje, ref);
            linha.Total = v.Atualizado;
            linha.Multa = RoundDec(v.Multa, 2);
            linha.Juros = RoundDec(v.Juros, 2);
            linha.Correcao = RoundDec(v.Correcao, 2);
        }
    }
    FResultados.append(linha);
}

// ---- The person register's search

void CamposDebitosCertidao(TConjuntoDados &dados)
{
    // Closing the set and removing its fields first lets the same one be laid out again for
    // another search. The names added below are those CopiarDebitosCertidao writes to, so a change
    // to one needs the same change there.
    dados.Fechar();
    dados.RemoverCampos();
    auto texto = [&](const QString &nome, int tamanho, const QString &rotulo) {
        TCampo c;
        c.Nome = nome;
        c.Tamanho = tamanho;
        c.Rotulo = rotulo;
        dados.AdicionarCampo(c);
    };
    // Serves the date field as well as the numbers; only Double fields get the money format and
    // right alignment.
    auto numero = [&](const QString &nome, QMetaType::Type tipo, const QString &rotulo) {
        TCampo c;
        c.Nome = nome;
        c.Tipo = tipo;
        c.Rotulo = rotulo;
        if (tipo == QMetaType::Double) {
            c.FormatoExibicao = QStringLiteral(",0.00");
            c.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
        }
        dados.AdicionarCampo(c);
    };
    texto(QStringLiteral("CHAVE"), 100, QString());
    texto(QStringLiteral("MODULO"), 4, QStringLiteral("Origem"));
    numero(QStringLiteral("AVISO"), QMetaType::Int, QStringLiteral("Aviso"));
    texto(QStringLiteral("CONTRIBUINTE"), 60, QStringLiteral("Contribuinte"));
    texto(QStringLiteral("INSCRICAOORIGEM"), 20, QStringLiteral("Inscrição"));
    texto(QStringLiteral("PROPRIETARIO"), 20, QStringLiteral("Proprietário"));
    numero(QStringLiteral("PARCELA"), QMetaType::Int, QStringLiteral("Parcela"));
    numero(QStringLiteral("VENCIMENTO"), QMetaType::QDate, QStringLiteral("Vencimento"));
    numero(QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Valor (R$)"));
    texto(QStringLiteral("STATUS"), 50, QStringLiteral("Status"));
    texto(QStringLiteral("TRIBUTO"), 60, QStringLiteral("Tributo"));
    texto(QStringLiteral("COMPETENCIA"), 50, QStringLiteral("Competência"));
    numero(QStringLiteral("REFERENCIAL_DADOS"), QMetaType::Int, QString());
    numero(QStringLiteral("DEVEDOR"), QMetaType::Int, QStringLiteral("Devedor"));
    numero(QStringLiteral("CODPESSOA"), QMetaType::Int, QString());
    numero(QStringLiteral("REF_CARNE"), QMetaType::Int, QStringLiteral("Carnê"));
    numero(QStringLiteral("ID_EXECUCAO"), QMetaType::Int, QStringLiteral("Execução"));
    numero(QStringLiteral("TOTAL"), QMetaType::Double, QStringLiteral("Total Corrigido (R$)"));
    numero(QStringLiteral("Correcao"), QMetaType::Double, QStringLiteral("Correção"));
    numero(QStringLiteral("Multa"), QMetaType::Double, QStringLiteral("Multa"));
    numero(QStringLiteral("Juros"), QMetaType::Double, QStringLiteral("Juros"));
    dados.CriarDados();
}

void CamposBaseCertidao(TConjuntoDados &dados)
{
    // The names below are filled by CopiarBaseCertidao, with the trade name under P035 and the
    // street under L004.
    dados.Fechar();
    dados.RemoverCampos();
    const QList<std::pair<QString, QMetaType::Type>> campos{
        {QStringLiteral("REFERENCIAL"), QMetaType::Int},  {QStringLiteral("INSCRICAO"), QMetaType::QString},
        {QStringLiteral("CONTRIBUINTE"), QMetaType::QString}, {QStringLiteral("P035"), QMetaType::QString},
        {QStringLiteral("L004"), QMetaType::QString},     {QStringLiteral("NUMERO"), QMetaType::QString},
        {QStringLiteral("COMPLEMENTO"), QMetaType::QString}, {QStringLiteral("MODULO"), QMetaType::QString},
        {QStringLiteral("TIPO_CERTIDAO"), QMetaType::Int}};
    for (const auto &[nome, tipo] : campos) {
        TCampo c;
        c.Nome = nome;
        c.Tipo = tipo;
        dados.AdicionarCampo(c);
    }
    dados.CriarDados();
}

void CopiarDebitosCertidao(const QList<TLinhaCertidao> &linhas, TConjuntoDados &dados)
{
    for (const TLinhaCertidao &l : linhas) {
        dados.Adicionar();
        // A row without a due date, such as a register debt outside an agreement, gets a null of
        // date type rather than an invalid QDate.
        const QList<std::pair<const char *, QVariant>> valores{
            {"CHAVE", l.Chave},
            {"MODULO", l.Modulo},
            {"AVISO", l.Aviso},
            {"CONTRIBUINTE", l.Contribuinte},
            {"INSCRICAOORIGEM", l.InscricaoOrigem},
            {"PROPRIETARIO", l.Proprietario},
            {"PARCELA", l.Parcela},
            {"VENCIMENTO", l.Vencimento.isValid() ? QVariant(l.Vencimento) : QVariant(QMetaType::fromType<QDate>())},
            {"VALOR", l.Valor},
            {"STATUS", l.Status},
            {"TRIBUTO", l.Tributo},
            {"COMPETENCIA", l.Competencia},
            {"REFERENCIAL_DADOS", l.ReferencialDados},
            {"DEVEDOR", l.Devedor},
            {"CODPESSOA", l.CodPessoa},
            {"REF_CARNE", l.RefCarne},
            {"ID_EXECUCAO", l.IdExecucao},
            {"TOTAL", l.Total},
            {"Correcao", l.Correcao},
            {"Multa", l.Multa},
            {"Juros", l.Juros}};
        for (const auto &[nome, valor] : valores)
            dados.DefinirValor(QLatin1String(nome), valor);
        dados.Gravar();
    }
}

void CopiarBaseCertidao(const TBaseCertidao &b, TConjuntoDados &dados)
{
    dados.Adicionar();
    dados.DefinirValor(QStringLiteral("REFERENCIAL"), b.Referencial);
    dados.DefinirValor(QStringLiteral("INSCRICAO"), b.Inscricao);
    dados.DefinirValor(QStringLiteral("CONTRIBUINTE"), b.Nome);
    dados.DefinirValor(QStringLiteral("P035"), b.NomeFantasia);
    dados.DefinirValor(QStringLiteral("L004"), b.Logradouro);
    dados.DefinirValor(QStringLiteral("NUMERO"), b.Numero);
    dados.DefinirValor(QStringLiteral("COMPLEMENTO"), b.Complemento);
    dados.DefinirValor(QStringLiteral("MODULO"), b.Modulo);
    dados.DefinirValor(QStringLiteral("TIPO_CERTIDAO"), b.TipoCertidao);
    dados.Gravar();
}

namespace certidao {
// One flag for the whole program, tied to no particular search or data set; once raised it stays
// up between calls.
bool PesquisouDebitos = false;
} // namespace certidao

bool PesquisarDebitosExecutado()
{
    return PesquisouDebitos;
}

void PesquisarDebitos(TConjuntoDados &xTB_Debitos, TConjuntoDados &xTB_Base, const QString &xMod,
                      const QString &xInscr)
{
    // Both sets are laid out before the early return, so the caller gets empty sets with their
    // fields even when nothing is searched.
    CamposDebitosCertidao(xTB_Debitos);
    CamposBaseCertidao(xTB_Base);
    const TSistemaCertidao sistema = SistemaDoModulo(xMod);
    if (xInscr.trimmed().isEmpty() || sistema == TSistemaCertidao::Nenhum)
        return;
    // Raised before the search, so it is also true after one that ended in a refusal: it tells
    // that a search was started, not that it succeeded.
    PesquisouDebitos = true;
    const TParametrosCertidao parametros = TParametrosCertidao::Ler();
    TPesquisaCertidao pesquisa(parametros);
    // The options and the search share one reading of the parameters, so they cannot work from two
    // different states.
    pesquisa.Pesquisar(TOpcoesCertidao::DoSistema(sistema, xInscr, parametros));
    // Reached only when the search threw nothing; a refusal leaves both sets laid out but empty.
    CopiarDebitosCertidao(pesquisa.ResultadosComLacunas(), xTB_Debitos);
    CopiarBaseCertidao(pesquisa.Base(), xTB_Base);
}

// ---- Version and process

bool VersaoUVEAtendeCertidao()
{
    // The two parts are compared together against 9.22; further parts of the version are not read.
    const int versao = VersaoBanco(QStringLiteral("UVEZ"), 0);
    const int subVersao = SubVersaoBanco(QStringLiteral("UVEZ"), 0);
    return NumeroVersaoBanco({versao, subVersao}) >= NumeroVersaoBanco({9, 22});
}

void ExigirVersaoUVECertidao()
{
    if (!VersaoUVEAtendeCertidao())
        throw ERecusa(QStringLiteral("Versão do UVE desatualizada!"),
                      QStringLiteral("Você está com uma versão desatualizada do UVE, para utilização da Certidão o UVE deve "
                                     "estar na versão 9.22.27.2 ou superior."));
}

void ValidarPessoaCertidao(const QString &valor)
{
    // Only letters are refused, and only with Info.UsaRojPessoa on. Other characters pass: "12-3"
    // gets through, becomes id -1 in IdPessoa and ends in the refusal of VerificarExistencia.
    if (Info.UsaRojPessoa && std::any_of(valor.cbegin(), valor.cend(), [](QChar c) { return c.isLetter(); }))
        throw ERecusa(QStringLiteral("Pesquisa Inválida"), QStringLiteral("A Pesquisa por pessoa só deverá possuir Números"));
}

void ValidarProcessoCertidao(int procCert, const QString &numero, const QString &ano)
{
    const QString n = numero.trimmed();
    const QString a = ano.trimmed();
    // With procCert 0 both are required. Otherwise either may be blank, but whatever was typed
    // must still pass the checks below.
    if (procCert == 0 && (n.isEmpty() || a.isEmpty()))
        throw ERecusa(QStringLiteral("Validar Processo"),
                      QStringLiteral("Número e ano do processo são de preenchimento obrigatório!"));
    // The length is taken from the trimmed text, so leading zeros count towards the ten digits.
    if (!n.isEmpty() && (n.size() > 10 || !SoDigitos(n)))
        throw ERecusa(QStringLiteral("Validar Processo"), QStringLiteral("Número do processo inválido!"));
    // SoDigitos comes first, so toInt sees digits only; a year too long for an int becomes 0 and
    // falls below 1889. "23" is refused, "2023" passes.
    if (!a.isEmpty() && (!SoDigitos(a) || a.toInt() < 1889 || a.toInt() > 9999))
        throw ERecusa(QStringLiteral("Validar Processo"), QStringLiteral("Ano do processo inválido!"));
}
