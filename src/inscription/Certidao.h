#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class TConjuntoDados;

// The certificate of debts: which of three certificates an inscription (a
// property, a business or a person) is entitled to, from every debt that
// counts against it in the debt register and in the origin modules.

// The kinds of certificate, as TIPO_CERTIDAO holds them.
namespace TipoCertidao {
constexpr int Nenhum = -1;                 // no search has run
constexpr int Negativa = 0;
constexpr int Positiva = 1;
constexpr int PositivaEfeitoNegativa = 2;
// "Certidão Negativa", "Certidão Positiva", "Certidão Positiva com Efeito Negativa".
QString Texto(int tipo);
// "CN", "CP", "CPN": the type code the emission record receives.
QString Sigla(int tipo);
} // namespace TipoCertidao

// The inscription kinds of the combo "Sistema", by their number.
enum class TSistemaCertidao { Nenhum = 0, Imobiliario = 1, Mobiliario = 2, Pessoas = 3 };
// "Nenhum", "Imobiliário", "Mobiliário", "Pessoas".
QString NomeSistemaCertidao(TSistemaCertidao sistema);
// The module a kind records under and hands the database ("IPTU", "PONF",
// "DRYX"; empty for none).
QString ModuloSistemaCertidao(TSistemaCertidao sistema);
// The emission type of the record: 1 property, 2 business, 4 person.
int TipoEmissaoSistemaCertidao(TSistemaCertidao sistema);
// The kind chosen for a module code: "IPTU" and "KRAZ" property, "PONF"
// business, "DRYX" person; any other none.
TSistemaCertidao SistemaDoModulo(const QString &modulo);

// The six findings of one search.
struct TAchadosCertidao
{
    bool DividasAbertas = false;     // (a) open register debts
    bool AcordosNoPrazo = false;     // (b) agreements whose instalments are within term
    bool AcordosAbertos = false;     // (c) agreements with open (overdue) instalments
    bool DividasSuspensas = false;   // (d) suspended register debts
    bool ParcelasVencidas = false;   // (e) overdue unpaid origin instalments
    bool CarnesSuspensos = false;    // (f) origin instalments of suspended carnês
};

// The module parameters the certificate reads, read once when it starts.
struct TParametrosCertidao
{
    bool DbtoImob = true;       // DBTOIMOB: initial state of "Imobiliário"
    bool DbtoMobi = true;       // DBTOMOBI: of "Mobiliário"
    bool DebtoBlq = true;       // DEBTOBLQ: of "Contribuição e Melhorias"
    bool DebtoZoc = true;       // DEBTOZOC: of "Preço Público"
    bool PosEfNeg = false;      // POSEFNEG
    bool Suspenso = false;      // SUSPENSO
    bool CpParVen = false;      // CPPARVEN
    bool Vincenda = false;      // VINCENDA
    int Tolerar = 0;            // TOLERAR: days of tolerance
    bool DebIssPP = false;      // DEBISSPP
    QList<int> DebIssTr;        // DEBISSTR: public-price accounts counted as services tax
    int ProcCert = 1;           // PROCCERT: 0 always, 1 never, 2 optional
    bool NadiCert = false;      // NADICERT
    bool SucCertD = false;      // SUCCERTD of PONF = "1"
    QStringList SucTrib;        // SUCTRIB: tributes taken over in a succession
    bool PonkNLin = false;      // PONKNLIN of PONF
    bool EdebWebQ = false;      // EDEBWEBQ of PONF
    bool EdebWebQGravadoN = false;  // EDEBWEBQ of PONF stored as "N"
    bool CertSeca = false;      // CERTSECA of PONF
    int ConEscDe = 1;           // CONESCDE of PONF

    // Reads them (KOLT unless stated). A malformed DEBISSTR or SUCTRIB is
    // refused with EKoltErro naming the parameter.
    static TParametrosCertidao Ler();
    // Whether the services-tax checks run for a business.
    bool ChecagemServicos() const { return PonkNLin && EdebWebQ && CertSeca; }
};

// The comma lists of DEBISSTR (account codes) and SUCTRIB (tribute codes
// of two letters or digits). Blanks around items are dropped, empty items
// skipped; anything else throws EKoltErro.
QList<int> ListaContasCertidao(const QString &texto);
QStringList ListaTributosCertidao(const QString &texto);

// The kind the findings give, in the rules' order: positive first, then
// positive with negative effect, else negative.
int DecidirTipoCertidao(const TAchadosCertidao &achados, const TParametrosCertidao &parametros);

// One debt or instalment of the results.
struct TLinhaCertidao
{
    QString Chave;              // module label + competence + tribute + instalment (5 digits)
    QString Modulo;             // IPTU, PONF, BLQ, ZOC, KOLT
    int Aviso = 0;
    QString Contribuinte;
    QString InscricaoOrigem;
    QString Proprietario;       // "Proprietário" or "Compromissário"
    int Parcela = 0;
    QDate Vencimento;
    double Valor = 0;
    QString Status;
    QString Tributo;            // description
    QString Competencia;
    int ReferencialDados = 0;
    int Devedor = 0;
    int CodPessoa = 0;
    int RefCarne = 0;
    int IdExecucao = 0;
    double Total = 0;
    double Correcao = 0;
    double Multa = 0;
    double Juros = 0;
};

// The inscription's own row.
struct TBaseCertidao
{
    int Referencial = 0;        // key of the property or business, or the person id
    QString Inscricao;          // the lookup value (Sigla, Inscricao, Codigo)
    QString Nome;
    QString NomeFantasia;
    QString Logradouro;
    QString Numero;
    QString Complemento;
    QString Modulo;
    int TipoCertidao = TipoCertidao::Nenhum;
};

// What the clerk chose for one search.
struct TOpcoesCertidao
{
    TSistemaCertidao Sistema = TSistemaCertidao::Nenhum;
    QString Inscricao;
    bool Imobiliario = false;
    bool Mobiliario = false;
    bool Contribuicao = false;
    bool PrecoPublico = false;
    bool Tributaria = true;
    bool NaoTributaria = true;
    int Devedor = 0;                 // "Devedor Especifico" (property only); 0 the whole property
    bool ValidarInativas = false;    // inactive businesses count too
    bool ConsiderarEscrituracao = false;  // the box of bookkeeping gaps

    // The check boxes as the kind sets them from the parameters.
    static TOpcoesCertidao DoSistema(TSistemaCertidao sistema, const QString &inscricao,
                                     const TParametrosCertidao &parametros);
};

// One certificate search on AliasPadrao.
class TPesquisaCertidao
{
public:
    explicit TPesquisaCertidao(TParametrosCertidao parametros);

    // Runs the search. Refusals (ERecusa): an empty value ("Processar
    // Certidão"), a person value with letters under the shared person base
    // ("Pesquisa Inválida"), an inscription found nowhere (a person value
    // that is no id among them).
    void Pesquisar(const TOpcoesCertidao &opcoes);

    const TParametrosCertidao &Parametros() const { return FParametros; }
    const TAchadosCertidao &Achados() const { return FAchados; }
    // Sorted by their key.
    const QList<TLinhaCertidao> &Resultados() const { return FResultados; }
    // The services tax's bookkeeping gaps, kept apart.
    const QList<TLinhaCertidao> &Lacunas() const { return FLacunas; }
    // Whether the gaps count: CONESCDE 0, or 2 with the box checked.
    bool LacunasContam() const;
    // The results with the gaps when they count (as printing and the
    // person register take them), sorted by key.
    QList<TLinhaCertidao> ResultadosComLacunas() const;
    const TBaseCertidao &Base() const { return FBase; }
    int Tipo() const { return FBase.TipoCertidao; }
    // "Regimes de Imposto: ..." of a business; empty when none.
    const QString &Regimes() const { return FRegimes; }

private:
    void VerificarExistencia();
    bool ExisteDivida() const;
    bool ExisteOrigem() const;
    void LerBase();
    void PesquisarRegistro(const QString &condicaoModulo, const QString &vinculo);
    bool DividasSemCarne(int status, const QString &condicaoModulo, const QString &vinculo, const QVariant &valor,
                         const QList<int> &contas);
    bool DividasEmAcordo(int modoPrazo, const QString &condicaoModulo, const QString &vinculo,
                         const QVariant &valor, const QList<int> &contas);
    void PesquisarOrigens();
    void ParcelasOrigem(const QString &modulo, const QString &campo, const QVariant &valor,
                        const QStringList &tributos = QStringList(), const QList<int> &contas = QList<int>());
    void ChecagemServicos();
    void Adicionar(TLinhaCertidao linha, const QString &sistemaValores, int parcela);
    QString ListaNaturezas() const;
    int TitularEmpresa() const;
    int EmpresaAntecessora() const;

    TParametrosCertidao FParametros;
    TOpcoesCertidao FOpcoes;
    TAchadosCertidao FAchados;
    TBaseCertidao FBase;
    QList<TLinhaCertidao> FResultados;
    QList<TLinhaCertidao> FLacunas;
    QString FRegimes;
    QDate FHoje;
};

// The search of the person register: the results (gaps that count
// included) and the base row, into two caller-owned data sets, emptied and
// given their fields first. An empty inscription, or a module of no kind,
// leaves both empty.
void PesquisarDebitos(TConjuntoDados &xTB_Debitos, TConjuntoDados &xTB_Base, const QString &xMod,
                      const QString &xInscr);
// Whether PesquisarDebitos has run since the program started (the
// certificate window then skips its version check).
bool PesquisarDebitosExecutado();
// The fields of the two data sets, with the grid's labels.
void CamposDebitosCertidao(TConjuntoDados &dados);
void CamposBaseCertidao(TConjuntoDados &dados);
void CopiarDebitosCertidao(const QList<TLinhaCertidao> &linhas, TConjuntoDados &dados);
void CopiarBaseCertidao(const TBaseCertidao &base, TConjuntoDados &dados);

// Whether the stored version of UVEZ allows the window (9.22 or later).
bool VersaoUVEAtendeCertidao();
// "Você está com uma versão desatualizada do UVE, ...", under
// "Versão do UVE desatualizada!".
void ExigirVersaoUVECertidao();

// A person typed for the search: with the shared person base (persons
// are sought by their id) a value with letters is refused ("Pesquisa
// Inválida"); the older register lets it through, to be found nowhere.
void ValidarPessoaCertidao(const QString &valor);

// The process of a certificate ("Validar Processo"): with PROCCERT 0 both
// the number and the year are required. The number takes 1 to 10 digits,
// the year 1889 to 9999.
void ValidarProcessoCertidao(int procCert, const QString &numero, const QString &ano);
