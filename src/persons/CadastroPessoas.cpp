/*
 * Keeps the person list over DRYX_PESSOAS: filters it, opens a record for insert or edit, checks
 * and saves it, and vets a pre-registration before a record exists. List and record both come from
 * FDic, whose data set state tells whether an edit is open. Novo and Editar store the old values
 * and key that the checks of Salvar and the return in Cancelar compare against, so one of them
 * must come first. PerguntasDaGravacao gives the questions for the clerk, and Salvar receives the
 * confirmed ones. Its refusals (EKoltErro) and aborts (EAbortado) come before the record is
 * posted.
 */
#include "CadastroPessoas.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "CheckDoc.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "FuncoesTexto.h"
#include "Info.h"
#include "Parametros.h"
#include "PessoasComum.h"
#include "ServicosDicionario.h"

#include <QStringList>

namespace {

const QString cadp_Atencao = QStringLiteral("Atenção");
const QString cadp_Aviso = QStringLiteral("Aviso");
// The quick filter's bound value in the list's query.
const QString cadp_ParamFiltro = QStringLiteral("FILTRO_PESSOAS");

// Trims, so a field holding nothing but blanks counts as empty and padding never shows up as a
// change against valoresAntigos.
QString cadp_Texto(const TConjuntoDados &r, const QString &campo)
{
    return TextoDoCampo(r.Valor(campo)).trimmed();
}

// An empty text becomes an invalid QVariant, so the column gets null instead of an empty string.
QVariant cadp_TextoOuNulo(const QString &texto)
{
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

// Never returns: the code after a call can rely on the check having passed.
[[noreturn]] void cadp_Recusar(const QString &texto)
{
    throw EKoltErro(texto);
}

// The first other person holding the value in the column; null when none.
QVariant cadp_OutraPessoaCom(const QString &campo, const QVariant &codigo, const QString &valor)
{
    // min gives one row even without a match, with a null value, so the caller tests for null.
    // When several persons hold the value, the lowest code is the one reported.
    TConsulta q(AliasPadrao);
    // A parameter cannot stand for a column name, so the column goes into the SQL text through
    // NomeSQL while the values are bound.
    q.Preparar(QStringLiteral("select min(P000) from DRYX_PESSOAS where (not (P000 = :P000)) and (%1 = :VALOR)")
                   .arg(NomeSQL(campo)));
    q.Vincular(QStringLiteral("P000"), codigo);
    q.Vincular(QStringLiteral("VALOR"), valor);
    return q.ValorUnico();
}

// An active person of the kind holding the document in the column.
bool cadp_AtivoComDocumento(const QString &campo, const QString &tipo, const QString &valor)
{
    // The person being saved is not left out of this search. That works because VerificarEdicao
    // calls it before the post and only when the person was not active on opening, so its own
    // stored row fails P027 = '1'.
    TConsulta q(AliasPadrao);
    q.Preparar(QStringLiteral("select P000 from DRYX_PESSOAS where P027 = '1' and P002 = :TIPO and %1 = :VALOR")
                   .arg(NomeSQL(campo)));
    q.Vincular(QStringLiteral("TIPO"), tipo);
    q.Vincular(QStringLiteral("VALOR"), valor);
    q.Executar();
    return q.Proximo();
}

// Codes enter filters and messages as plain digits; a null code gives "0".
QString cadp_Codigo(const QVariant &codigo)
{
    return QString::number(codigo.toLongLong());
}

} // namespace

// The constructor reads Tabela and Titulo, so these constants must be initialised before an object
// is built. A global instance in another source file would not have that guarantee.
const QString TCadastroPessoas::Tabela = QStringLiteral("DRYX_Pessoas");
const QString TCadastroPessoas::TabelaMemoria = QStringLiteral("DRYX_Pessoas_M");
const QString TCadastroPessoas::Titulo = QStringLiteral("Cadastro de Pessoas Físicas e Jurídicas");
const QString TCadastroPessoas::ChaveGerencia = QStringLiteral("DRYX_GERE_PESSO");
const QString TCadastroPessoas::DireitosGerencia =
    QStringLiteral("DRYX_GERE_PESSO;PONF_GERE_PESSO;IPTU_GERE_PESSO;VASK_GERE_PESSO;ZOC_GERE_PESSO;KOLT_GERE_PESSO;"
                   "WEXL_GERE_PESSO;DAV_GERE_PESSO");
const QString TCadastroPessoas::DireitoCancelaSenha = QStringLiteral("DRYX_GERE_CANSE");
const QColor TCadastroPessoas::CorInativo = QColor(255, 155, 155);

TParametrosCadastroPessoas TParametrosCadastroPessoas::Ler()
{
    TParametrosCadastroPessoas p;
    // Exactly "S" after trimming turns a switch on; a null, an empty text or a lower-case "s"
    // leaves it off.
    const auto sim = [](const QVariant &valor) { return valor.toString().trimmed() == QStringLiteral("S"); };
    p.GradeAvancada = sim(ParametroValor(QStringLiteral("ADVGRID"), Info.Modulo, QStringLiteral("NULL")));
    p.FiltroRapido = sim(ParametroValor(QStringLiteral("FILTRAP"), Info.Modulo, QString(), Info.Competencia));
    p.FiltroDicionario = sim(ParametroValor(QStringLiteral("FILTDIC"), Info.Modulo, QString(), Info.Competencia));
    bool ok = false;
    const int pesquisa = ParametroValor(QStringLiteral("PESQDEF"), Info.Modulo, QStringLiteral("NULL")).toString().toInt(&ok);
    // A text that is not a whole number gives -1, which keeps 0 usable as a real choice.
    p.PesquisaPadrao = ok ? pesquisa : -1;
    p.PreCadastro = ParametroValor(QStringLiteral("PRECADPS"), Info.Modulo, QStringLiteral("S")).toString().trimmed();
    // Only the first letter counts: "SIM" is kept as "S", the value GravarFornecedor compares
    // with.
    p.PosCadastro = ParametroValor(QStringLiteral("PERGFORN"), Info.Modulo, QStringLiteral("N")).toString().trimmed().left(1);
    // Read under "DRYX", not under the current module. "0" reactivates a person whose CPF changed
    // without asking, "2" reactivates after a confirmation, and other values never do.
    p.ReativarCPF = ParametroValor(QStringLiteral("REATVCPF"), QStringLiteral("DRYX"), QStringLiteral("1")).toString().trimmed();
    return p;
}

TCadastroPessoas::TCadastroPessoas()
{
    FDic.Table = Tabela;
    FDic.KeyField = QStringLiteral("P000");
    FDic.Options = TDicionario_Dados::ddUseFilter;
    FDic.ComPaginas = true;
    AuditoriaForm = QStringLiteral("Formulário: ") + Titulo + QStringLiteral(" || ");
}

// The parameters are read first because they decide the filter, and the filter is set before FDic
// opens the list. Pessoa goes back to -1, meaning that no person has been chosen by name yet.
bool TCadastroPessoas::Ativar()
{
    Parametros = TParametrosCadastroPessoas::Ler();
    Pessoa = -1;
    // In quick-filter mode the list opens empty: no person has this code.
    FFiltroPorDocumento = false;
    FDic.SetExternalFilter(Parametros.FiltroRapido ? QStringLiteral("A.P000 = ") + Dicionario::ChaveImpossivel
                                                   : QString());
    // The quick filter wins: with both switches on, the list opens without the dictionary's
    // filter.
    const bool comFiltro = Parametros.FiltroDicionario && !Parametros.FiltroRapido;
    return FDic.Activate(comFiltro);
}

// ---- The list

bool TCadastroPessoas::Vazio() const
{
    // A missing or closed list counts as empty too, so callers need no test of their own before
    // using the current row.
    const TConjuntoDados *grade = FDic.GridDataSet();
    return !grade || !grade->Ativo() || grade->Quantidade() == 0;
}

bool TCadastroPessoas::Editando() const
{
    const TConjuntoDados *r = FDic.DataSet();
    return r && (r->Estado() == TEstadoDados::Edicao || r->Estado() == TEstadoDados::Insercao);
}

bool TCadastroPessoas::Inserindo() const
{
    const TConjuntoDados *r = FDic.DataSet();
    return r && r->Estado() == TEstadoDados::Insercao;
}

QVariant TCadastroPessoas::CodigoAtual() const
{
    const TConjuntoDados *r = FDic.DataSet();
    // Editando is tested as well because a person being inserted into an empty list already has a
    // code to show. Without a current record the result is null, which callers test with
    // ValorNulo.
    if (r && r->Ativo() && (r->Quantidade() > 0 || Editando()))
        return r->Valor(QStringLiteral("P000"));
    return QVariant();
}

QString TCadastroPessoas::NomeAtual() const
{
    const TConjuntoDados *r = FDic.DataSet();
    if (r && r->Ativo() && (r->Quantidade() > 0 || Editando()))
        return cadp_Texto(*r, QStringLiteral("P001"));
    return QString();
}

bool TCadastroPessoas::PessoaAtiva(const QVariant &p027)
{
    // Anything other than "1", null included, is inactive.
    return TextoDoCampo(p027) == QStringLiteral("1");
}

bool TCadastroPessoas::LinhaAtiva(int linha) const
{
    const TConjuntoDados *grade = FDic.GridDataSet();
    const int coluna = grade ? grade->IndiceCampo(QStringLiteral("P027")) : -1;
    // A row outside the list, or a list without P027, counts as active. A missing list gives
    // column -1, so the first test also keeps the null pointer from being used.
    if (coluna < 0 || linha < 0 || linha >= grade->Quantidade())
        return true;
    return PessoaAtiva(grade->index(linha, coluna).data(Qt::EditRole));
}

// ---- Quick filter

void TCadastroPessoas::FiltrarPorPessoa(int codigo)
{
    // The code is remembered so that choosing the name field later can bring this person back; the
    // document filters and FiltrarTodos leave it unchanged.
    Pessoa = codigo;
    FFiltroPorDocumento = false;
    FDic.SetExternalFilter(QStringLiteral("A.P000 = %1").arg(codigo));
    FDic.Refresh();
}

void TCadastroPessoas::FiltrarPorDocumento(TCampoFiltroRapido campo, const QString &texto)
{
    QString coluna;
    switch (campo) {
    case TCampoFiltroRapido::CPF: coluna = QStringLiteral("P003"); break;
    case TCampoFiltroRapido::RG: coluna = QStringLiteral("P004"); break;
    case TCampoFiltroRapido::CNPJ: coluna = QStringLiteral("P005"); break;
    case TCampoFiltroRapido::Nome:
        // The name field filters by the last person chosen, not by the text. With -1, nobody
        // chosen since Ativar, the list stays as it is.
        if (Pessoa >= 0)
            FiltrarPorPessoa(Pessoa);
        return;
    case TCampoFiltroRapido::Todos:
        FiltrarTodos();
        return;
    }
    FValorFiltroRapido = texto;
    // Tells FiltroFicha that the list's filter now depends on a bound value and cannot be reused
    // as text.
    FFiltroPorDocumento = true;
    // The filter holds only the parameter's name, for example A.P003 = :FILTRO_PESSOAS for a CPF.
    // The value is set on the list after the filter and before the refresh, so the typed text
    // never becomes part of the SQL.
    FDic.SetExternalFilter(QStringLiteral("A.%1 = :%2").arg(coluna, cadp_ParamFiltro));
    if (TConjuntoDados *grade = FDic.GridDataSet())
        grade->DefinirParametro(cadp_ParamFiltro, texto);
    FDic.Refresh();
}

void TCadastroPessoas::FiltrarTodos()
{
    FFiltroPorDocumento = false;
    FDic.SetExternalFilter(Dicionario::ct0Igual0);
    FDic.Refresh();
}

QString TCadastroPessoas::NomeDaPessoa(int codigo)
{
    TConsulta q(AliasPadrao);
    q.Preparar(QStringLiteral("select P001 from DRYX_PESSOAS where P000 = :P000"));
    q.Vincular(QStringLiteral("P000"), codigo);
    return TextoDoCampo(q.ValorUnico()).trimmed();
}

bool TCadastroPessoas::CaracterInvalido(QChar c)
{
    // The separators of a formatted document, as in 000.000.000-00 or 00.000.000/0000-00.
    return c == u'.' || c == u'/' || c == u'-';
}

// ---- Filter dialog

bool TCadastroPessoas::FiltroAtivo() const
{
    // Looks at the filter made in the dialog; the quick filter is set as the external one and does
    // not count here.
    return FDic.InternalFilter() != Dicionario::ct0Igual0P;
}

bool TCadastroPessoas::Filtrar()
{
    // A false result leaves before any audit entry. The count audited below is taken after the
    // dialog has run, so it is that of the filtered list.
    if (!FDic.FilterExecute())
        return false;
    if (FiltroAtivo()) {
        const TConjuntoDados *grade = FDic.GridDataSet();
        const QString texto = FDic.FilterObj() ? FDic.FilterObj()->LinhaApres : QString();
        AuditarNoPrograma(AuditoriaForm + QStringLiteral("Ativou o Filtro (") + texto + QStringLiteral("). Resultado ")
                          + QString::number(grade ? grade->Quantidade() : 0) + QStringLiteral(" registros"));
    } else {
        AuditarNoPrograma(AuditoriaForm + QStringLiteral("Desativou o Filtro"));
    }
    return true;
}

// Gives a condition that another query can use to reach the persons on the list. A document filter
// refers to a parameter such a query does not have, so the listed codes are written out instead.
QString TCadastroPessoas::FiltroFicha() const
{
    if (!FFiltroPorDocumento)
        return FDic.GetFilter();
    QStringList codigos;
    if (const TConjuntoDados *grade = FDic.GridDataSet(); grade && grade->Ativo()) {
        const int coluna = grade->IndiceCampo(QStringLiteral("P000"));
        for (int linha = 0; linha < grade->Quantidade(); ++linha)
            codigos.append(cadp_Codigo(grade->index(linha, coluna).data(Qt::EditRole)));
    }
    // Rows 12 and 15 give P000 in (12,15). An empty list needs its own condition because "in ()"
    // is not valid SQL.
    return codigos.isEmpty() ? Dicionario::ct0Igual1 : QStringLiteral("P000 in (%1)").arg(codigos.join(u','));
}

// ---- Editing

int TCadastroPessoas::ProximoCodigo()
{
    TConsulta q(AliasPadrao);
    q.Preparar(QStringLiteral("select max(P000) from DRYX_PESSOAS"));
    const QVariant maior = q.ValorUnico();
    // With 57 as the highest code the next is 58; an empty table starts at 1. The code is not
    // reserved, so two workstations can get the same one, which is why VerificarCodigoLivre looks
    // again before an insert is posted.
    return ValorNulo(maior) ? 1 : maior.toInt() + 1;
}

void TCadastroPessoas::Novo(const TDadosPreCadastro *pre)
{
    // With the old values empty, a document typed on an insert counts as changed, and
    // ReativarPorCPF, which needs the old state "0", does nothing. NOME may keep an earlier text
    // because it is compared only in edits.
    valoresAntigos.CPF.clear();
    valoresAntigos.RG.clear();
    valoresAntigos.ATIVO.clear();
    valoresAntigos.CNPJ.clear();
    // Taken before Append, since afterwards the current record is the new one. Cancelar uses it to
    // return to the row the clerk was on.
    OldKey = CodigoAtual();
    FDic.Append();
    TConjuntoDados &r = *FDic.DataSet();
    // A provisional code: Salvar may replace it if it has been taken by then.
    r.DefinirValor(QStringLiteral("P000"), ProximoCodigo());
    r.DefinirValor(QStringLiteral("P027"), QStringLiteral("1"));
    r.DefinirValor(QStringLiteral("P028"), QDateTime(ServerToday(), QTime(0, 0)));
    if (pre) {
        r.DefinirValor(QStringLiteral("P001"), pre->Nome);
        // The kinds are stored as "001" and "002", and the checks compare them as the numbers 1
        // and 2. The document goes only into the column of its kind, so the save has nothing to
        // discard.
        if (pre->Juridica) {
            r.DefinirValor(QStringLiteral("P002"), QStringLiteral("002"));
            r.DefinirValor(QStringLiteral("P005"), cadp_TextoOuNulo(pre->Documento));
        } else {
            r.DefinirValor(QStringLiteral("P002"), QStringLiteral("001"));
            r.DefinirValor(QStringLiteral("P003"), cadp_TextoOuNulo(pre->Documento));
        }
    }
    AuditarNoPrograma(AuditoriaForm + QStringLiteral("Criar nova Pessoa"));
}

void TCadastroPessoas::Editar()
{
    if (Vazio())
        return;
    TConjuntoDados &r = *FDic.DataSet();
    // The snapshot is taken before Edit, while the record still holds the stored values. The
    // checks of Salvar treat a field as changed only if it differs from this copy.
    OldKey = r.Valor(QStringLiteral("P000"));
    valoresAntigos.CPF = cadp_Texto(r, QStringLiteral("P003"));
    valoresAntigos.RG = cadp_Texto(r, QStringLiteral("P004"));
    valoresAntigos.NOME = cadp_Texto(r, QStringLiteral("P001"));
    valoresAntigos.ATIVO = cadp_Texto(r, QStringLiteral("P027"));
    valoresAntigos.CNPJ = cadp_Texto(r, QStringLiteral("P005"));
    FDic.Edit();
    AuditarNoPrograma(AuditoriaForm + QStringLiteral("Editar a Pessoa ") + valoresAntigos.NOME);
}

// Foretells, without changing the record, which confirmations Salvar will look for. The conditions
// here must stay in step with those of the checks: a missing question would make the save abort
// with nothing to confirm.
QList<TPerguntaPessoa> TCadastroPessoas::PerguntasDaGravacao() const
{
    QList<TPerguntaPessoa> perguntas;
    if (!Editando())
        return perguntas;
    const TConjuntoDados &r = *FDic.DataSet();
    const int tipo = cadp_Texto(r, QStringLiteral("P002")).toInt();
    // Without a kind there is nothing to ask, since Salvar refuses the record anyway.
    if (cadp_Texto(r, QStringLiteral("P002")).isEmpty())
        return perguntas;
    if (tipo == 1 && !cadp_Texto(r, QStringLiteral("P005")).isEmpty())
        perguntas.append({TPerguntaGravacaoPessoa::DescartarCNPJ, cadp_Atencao,
                          QStringLiteral("O CNPJ será perdido, já que não diz respeito a pessoa física. Deseja continuar?")});
    if (tipo == 2 && (!cadp_Texto(r, QStringLiteral("P003")).isEmpty() || !cadp_Texto(r, QStringLiteral("P004")).isEmpty()))
        perguntas.append({TPerguntaGravacaoPessoa::DescartarCPFeRG, cadp_Atencao,
                          QStringLiteral("O CPF e RG serão perdidos, já que não diz respeito a pessoa jurídica. "
                                         "Deseja continuar?")});
    if (!Inserindo() && cadp_Texto(r, QStringLiteral("P001")) != valoresAntigos.NOME)
        perguntas.append({TPerguntaGravacaoPessoa::NomeAlterado, cadp_Aviso,
                          QStringLiteral("Você alterou o nome da pessoa.\rEsta informação pode influênciar no "
                                         "Cadastro de outros Sistemas QELM.\r\"ESTA ROTINA SERÁ AUDITADA\", "
                                         "Deseja continuar?. ")});
    // A legal person's CPF is cleared by the save.
    const QString cpf = tipo == 2 ? QString() : cadp_Texto(r, QStringLiteral("P003"));
    if (Parametros.ReativarCPF == QStringLiteral("2") && valoresAntigos.ATIVO == QStringLiteral("0")
        && cpf != valoresAntigos.CPF)
        perguntas.append({TPerguntaGravacaoPessoa::Reativar, cadp_Atencao, QStringLiteral("Deseja reativar a Inscrição?")});
    return perguntas;
}

void TCadastroPessoas::VerificarPessoaFisica(TConjuntoDados &r, bool insercao, const TConfirmacoesPessoa &confirmadas)
{
    // A natural person keeps no CNPJ. Without the confirmation the save stops here and the record
    // stays open with the number still in it.
    if (!cadp_Texto(r, QStringLiteral("P005")).isEmpty()) {
        if (!confirmadas.contains(TPerguntaGravacaoPessoa::DescartarCNPJ))
            throw EAbortado(QStringLiteral("CNPJ mantido"));
        r.DefinirValor(QStringLiteral("P005"), QVariant());
    }
    const QString cpf = cadp_Texto(r, QStringLiteral("P003"));
    // An unchanged CPF is not checked again, so a person stored with an old invalid number can
    // still have other fields edited.
    if (!cpf.isEmpty() && (insercao || cpf != valoresAntigos.CPF)) {
        if (!TCheckDoc::CPFValido(cpf))
            cadp_Recusar(QStringLiteral("Número de CPF inválido."));
        const QVariant outro = cadp_OutraPessoaCom(QStringLiteral("P003"), r.Valor(QStringLiteral("P000")), cpf);
        if (!ValorNulo(outro)) {
            // Done before the refusal so that the record goes back to the stored CPF. On an insert
            // the old value is empty and the field becomes null.
            r.DefinirValor(QStringLiteral("P003"), cadp_TextoOuNulo(valoresAntigos.CPF));
            cadp_Recusar((insercao ? QStringLiteral("Número de CPF já cadastrado com o Código:")
                                   : QStringLiteral("Número de CPF já cadastrado com o Código :"))
                         + cadp_Codigo(outro));
        }
    }
    const QString rg = cadp_Texto(r, QStringLiteral("P004"));
    if (!insercao && !rg.isEmpty() && rg != valoresAntigos.RG) {
        const QVariant outro = cadp_OutraPessoaCom(QStringLiteral("P004"), r.Valor(QStringLiteral("P000")), rg);
        if (!ValorNulo(outro))
            cadp_Recusar(QStringLiteral("Número de RG Digitado já cadastrado com oCódigo: ") + cadp_Codigo(outro));
    }
}

void TCadastroPessoas::VerificarPessoaJuridica(TConjuntoDados &r, bool insercao, const TConfirmacoesPessoa &confirmadas)
{
    // The mirror of the natural person's rule: one confirmation covers both CPF and RG, and both
    // are cleared together.
    if (!cadp_Texto(r, QStringLiteral("P003")).isEmpty() || !cadp_Texto(r, QStringLiteral("P004")).isEmpty()) {
        if (!confirmadas.contains(TPerguntaGravacaoPessoa::DescartarCPFeRG))
            throw EAbortado(QStringLiteral("CPF e RG mantidos"));
        r.DefinirValor(QStringLiteral("P003"), QVariant());
        r.DefinirValor(QStringLiteral("P004"), QVariant());
    }
    const QString cnpj = cadp_Texto(r, QStringLiteral("P005"));
    // As with the CPF, only a new or changed number is checked, first for validity and then
    // against the other persons, active or not.
    if (!cnpj.isEmpty() && (insercao || cnpj != valoresAntigos.CNPJ)) {
        if (!TCheckDoc::CNPJValido(cnpj))
            cadp_Recusar(QStringLiteral("Número de CNPJ inválido."));
        const QVariant outro = cadp_OutraPessoaCom(QStringLiteral("P005"), r.Valor(QStringLiteral("P000")), cnpj);
        if (!ValorNulo(outro))
            cadp_Recusar(QStringLiteral("Número de CNPJ já cadastrado com o Código:") + cadp_Codigo(outro));
    }
}

// A changed name is confirmed (No drops the edit); a person coming back to
// active may not share its document with another active person of its kind.
void TCadastroPessoas::VerificarEdicao(TConjuntoDados &r, const TConfirmacoesPessoa &confirmadas)
{
    if (cadp_Texto(r, QStringLiteral("P001")) != valoresAntigos.NOME) {
        if (!confirmadas.contains(TPerguntaGravacaoPessoa::NomeAlterado)) {
            FDic.Cancel();
            throw EAbortado(QStringLiteral("Alteração do nome cancelada"));
        }
    }
    // Goes on only when the person was not active and now is, for example from "0" to "1". An
    // active person, or one that stays inactive, needs no comparison.
    if (valoresAntigos.ATIVO == QStringLiteral("1") || cadp_Texto(r, QStringLiteral("P027")) != QStringLiteral("1"))
        return;
    const QString tipo = cadp_Texto(r, QStringLiteral("P002"));
    const QString cnpj = cadp_Texto(r, QStringLiteral("P005"));
    const QString cpf = cadp_Texto(r, QStringLiteral("P003"));
    if (tipo.toInt() == 2 && !cnpj.isEmpty()) {
        // The kind is passed untrimmed, as the record holds it, because the query compares it with
        // P002 itself.
        if (cadp_AtivoComDocumento(QStringLiteral("P005"), TextoDoCampo(r.Valor(QStringLiteral("P002"))), cnpj))
            cadp_Recusar(QStringLiteral("Já existe um registro ativo com o mesmo CNPJ."));
    } else if (tipo.toInt() == 1 && !cpf.isEmpty()) {
        if (cadp_AtivoComDocumento(QStringLiteral("P003"), TextoDoCampo(r.Valor(QStringLiteral("P002"))), cpf))
            cadp_Recusar(QStringLiteral("Já existe um registro ativo com o mesmo CPF."));
    }
}

void TCadastroPessoas::ReativarPorCPF(TConjuntoDados &r, const TConfirmacoesPessoa &confirmadas)
{
    // Two conditions must hold: the person was stored as "0" and the CPF now differs from the
    // stored one. The CPF is read after the document checks, so a cleared one counts as different.
    if (valoresAntigos.ATIVO != QStringLiteral("0") || cadp_Texto(r, QStringLiteral("P003")) == valoresAntigos.CPF)
        return;
    if (Parametros.ReativarCPF == QStringLiteral("0")
        || (Parametros.ReativarCPF == QStringLiteral("2")
            && confirmadas.contains(TPerguntaGravacaoPessoa::Reativar)))
        r.DefinirValor(QStringLiteral("P027"), QStringLiteral("1"));
}

// A code another workstation saved meanwhile: the next code is taken and
// the record stays in insert for the clerk to save again.
void TCadastroPessoas::VerificarCodigoLivre(TConjuntoDados &r)
{
    TConsulta q(AliasPadrao);
    q.Preparar(QStringLiteral("select count(*) from DRYX_PESSOAS where P000 = :P000"));
    q.Vincular(QStringLiteral("P000"), r.Valor(QStringLiteral("P000")));
    // count(*) gives a row even without a match, so 0 means that the code is free and the insert
    // can go on.
    if (q.ValorUnico().toInt() == 0)
        return;
    r.DefinirValor(QStringLiteral("P000"), ProximoCodigo());
    cadp_Recusar(QStringLiteral("Codigo Já Cadastrado, clique em Ok, para se obter Próximo Número"));
}

void TCadastroPessoas::Salvar(const TConfirmacoesPessoa &confirmadas)
{
    if (!Editando())
        return;
    TConjuntoDados &r = *FDic.DataSet();
    const bool insercao = r.Estado() == TEstadoDados::Insercao;
    // The search name is derived from P001 on each save, so the two never drift apart. A save
    // refused further down leaves both fields set in the open record, and the next attempt sets
    // them again.
    r.DefinirValor(QStringLiteral("NOME_PESQUISA"), tiraAcento(cadp_Texto(r, QStringLiteral("P001")), true));
    r.DefinirValor(QStringLiteral("DATA_ALTER"), ServerNow());
    const QString tipo = cadp_Texto(r, QStringLiteral("P002"));
    if (tipo.isEmpty())
        cadp_Recusar(QStringLiteral("O Tipo de Personalidade deve ser Preenchido Obrigatoriamente."));
    // "001" and "002" become 1 and 2. Other kinds, such as "003", pass without document checks.
    if (tipo.toInt() == 1)
        VerificarPessoaFisica(r, insercao, confirmadas);
    else if (tipo.toInt() == 2)
        VerificarPessoaJuridica(r, insercao, confirmadas);
    // Comes after the document checks because it reads the CPF and CNPJ that those may have
    // cleared.
    if (!insercao)
        VerificarEdicao(r, confirmadas);
    ReativarPorCPF(r, confirmadas);
    if (insercao)
        VerificarCodigoLivre(r);

    // From here on the person is stored. The supplier and burial updates come after it, so a
    // refused save touches neither of them.
    FDic.Post();
    const QVariant codigo = r.Valor(QStringLiteral("P000"));
    const QString nome = cadp_Texto(r, QStringLiteral("P001"));
    GravarFornecedor(codigo, cadp_Texto(r, QStringLiteral("P030")));
    AtualizarSepultamentos(codigo, nome);
    AuditarAcessoNoPrograma(ChaveGerencia, AuditoriaForm
                                               + (insercao ? QStringLiteral("Gravou a criação da nova Pessoa ")
                                                           : QStringLiteral("Gravou a alteração da Pessoa "))
                                               + nome + QStringLiteral(" | ") + cadp_Codigo(codigo));
    // The filter in use may hide the new person; in quick-filter mode the list opens with a code
    // nobody has. The list is therefore narrowed to the new code and placed on it. An edit keeps
    // its filter.
    if (insercao) {
        FFiltroPorDocumento = false;
        FDic.SetExternalFilter(QStringLiteral("A.P000 = ") + cadp_Codigo(codigo));
        FDic.Refresh();
        if (TConjuntoDados *grade = FDic.GridDataSet(); grade && grade->Ativo())
            grade->Localizar(QStringLiteral("P000"), codigo);
    }
}

// The purchasing module's supplier row follows the supplier flag; a new
// supplier may get its row.
void TCadastroPessoas::GravarFornecedor(const QVariant &codigo, const QString &p030)
{
    // An installation may lack this table, so its presence is tested before any statement names
    // it.
    if (!ExisteTabela(AliasPadrao, QStringLiteral("ZUBE_FORNECEDORES")))
        return;
    TConsulta atualiza(AliasPadrao);
    atualiza.Preparar(QStringLiteral("update ZUBE_FORNECEDORES set F003 = :F003 where F000 = :CODPESS"));
    atualiza.Vincular(QStringLiteral("F003"), cadp_TextoOuNulo(p030));
    atualiza.Vincular(QStringLiteral("CODPESS"), codigo);
    // Changes no row when the person is not a supplier yet; an empty flag is stored as null.
    atualiza.Executar();
    // Going on to a new row needs both the person's flag and the PERGFORN parameter to be "S".
    if (p030 != QStringLiteral("S") || Parametros.PosCadastro != QStringLiteral("S"))
        return;
    TConsulta existe(AliasPadrao);
    existe.Preparar(QStringLiteral("select F000 from ZUBE_FORNECEDORES where F000 = :CODPESS"));
    existe.Vincular(QStringLiteral("CODPESS"), codigo);
    existe.Executar();
    if (existe.Proximo())
        return;
    // Asked when the person is already posted, so a No leaves out only the supplier row and not
    // the save.
    if (!Dialogos().Pergunta(cadp_Atencao, QStringLiteral("Deseja tornar esta pessoa um Fornecedor?")))
        return;
    TConsulta insere(AliasPadrao);
    insere.Preparar(QStringLiteral("insert into ZUBE_FORNECEDORES (F000, F001, F003) values (:F000, :F001, 'S')"));
    insere.Vincular(QStringLiteral("F000"), codigo);
    insere.Vincular(QStringLiteral("F001"), QDateTime(ServerToday(), QTime(0, 0)));
    insere.Executar();
}

// The burials this person requested take the name saved here, in one unit
// with their change memory.
void TCadastroPessoas::AtualizarSepultamentos(const QVariant &codigo, const QString &nome)
{
    TTransacao transacao(AliasPadrao);
    PessoasAtualizarSolicitanteSepultamentos(codigo, nome, Info.Data);
    // Reached only when the update has not thrown, so the burials and their change memory are
    // confirmed together or not at all.
    transacao.Confirmar();
}

void TCadastroPessoas::Cancelar()
{
    if (!Editando())
        return;
    // State, name and code are read before Cancel, because the record they describe is gone
    // afterwards.
    const bool insercao = Inserindo();
    AuditarNoPrograma(AuditoriaForm
                      + (insercao ? QStringLiteral("Cancelou a criação da nova Pessoa")
                                  : QStringLiteral("Cancelou a alteração da Pessoa ") + NomeAtual() + QStringLiteral(" | ")
                                        + cadp_Codigo(CodigoAtual())));
    FDic.Cancel();
    TConjuntoDados *grade = FDic.GridDataSet();
    if (grade && !grade->Ativo())
        FDic.Refresh();
    // OldKey is null when the list was empty before an insert; there is then no row to return to.
    if (grade && grade->Ativo() && !ValorNulo(OldKey))
        grade->Localizar(QStringLiteral("P000"), OldKey);
}

void TCadastroPessoas::CancelarSenha()
{
    const QVariant codigo = CodigoAtual();
    // Without a current person nothing is updated. The statement goes straight to the table, so no
    // edit has to be open.
    if (ValorNulo(codigo))
        return;
    TConsulta q(AliasPadrao);
    q.Preparar(QStringLiteral("update DRYX_PESSOAS set SENHA = null where P000 = :NUMERO"));
    q.Vincular(QStringLiteral("NUMERO"), codigo);
    q.Executar();
}

void TCadastroPessoas::AuditarImpressao()
{
    AuditarAcessoNoPrograma(ChaveGerencia, AuditoriaForm + QStringLiteral("Imprimiu o Cadastro de Pessoas Físicas e Jurídicas"));
}

// ---- Pre-registration

void TPreCadastroPessoa::Carregar()
{
    DocObrigatorio = ParametroValor(QStringLiteral("CPF_CNPJ"), Info.Modulo, QStringLiteral("S")).toString().trimmed();
    TConsulta campos(AliasPadrao);
    // The query is limited to four fields, which is why the last branch below can take whatever is
    // left as P005. A field missing from the dictionary leaves its label as it was.
    campos.Preparar(QStringLiteral("select NOME_CAMPO, DESCRICAO_CAMPO, MASCARA from UVE_DICIONARIO_DADOS "
                                   "where TABELA = 'DRYX_Pessoas' and NOME_CAMPO in ('P001', 'P002', 'P003', 'P005')"));
    campos.Executar();
    while (campos.Proximo()) {
        const QString campo = TextoDoCampo(campos.Valor(0)).trimmed().toUpper();
        const QString descricao = TextoDoCampo(campos.Valor(1)).trimmed();
        const QString mascara = TextoDoCampo(campos.Valor(2)).trimmed();
        if (campo == QStringLiteral("P001")) {
            RotuloNome = descricao;
        } else if (campo == QStringLiteral("P002")) {
            RotuloTipo = descricao;
        } else if (campo == QStringLiteral("P003")) {
            RotuloCPF = descricao;
            MascaraCPF = mascara;
        } else {
            RotuloCNPJ = descricao;
            MascaraCNPJ = mascara;
        }
    }
    // Emptied first so that loading again does not list the kinds twice.
    Tipos.clear();
    TConsulta tipos(AliasPadrao);
    tipos.Preparar(QStringLiteral("select CHAVE, DESCRICAO from UVE_TABELAS_INTERNAS where TIPO = 'PERSONAL' "
                                  "order by DESCRICAO"));
    tipos.Executar();
    while (tipos.Proximo())
        Tipos.append({TextoDoCampo(tipos.Valor(0)).trimmed(), TextoDoCampo(tipos.Valor(1)).trimmed()});
}

// Returns the text to show, or an empty one when the pre-registration may go on; foco names the
// field to return to. The checks stop at the first failure, and the database is consulted last.
QString TPreCadastroPessoa::Verificar(const QString &nome, const QString &documento, const QString &chaveTipo,
                                      TFoco &foco) const
{
    foco = TFoco::Nenhum;
    if (nome.trimmed().isEmpty()) {
        foco = TFoco::Nome;
        return QStringLiteral("O Nome deve ser Preenchido.");
    }
    // Without the obligation a typed document is not looked at here at all, neither for validity
    // nor for duplicates. For a natural or legal person Salvar makes those checks on the insert.
    if (DocObrigatorio != QStringLiteral("S"))
        return QString();
    const QString doc = documento.trimmed();
    if (doc.isEmpty()) {
        foco = TFoco::Documento;
        return QStringLiteral("O Número do Documento deve ser Preenchido.");
    }
    // The kind decides both the validation rule and the column searched below: P003 for a CPF,
    // P005 for a CNPJ.
    const bool cpf = ChaveFisica(chaveTipo);
    if (cpf ? !TCheckDoc::CPFValido(doc) : !TCheckDoc::CNPJValido(doc)) {
        foco = TFoco::Documento;
        return QStringLiteral("Número do Documento Inválido !!!");
    }
    TConsulta q(AliasPadrao);
    q.Preparar(QStringLiteral("select P000 as Codigo, P001 as Nome, P003 as CPF, P004 as RG, P005 as CNPJ "
                              "from DRYX_PESSOAS where (%1 = :DOCUMENTO)")
                   .arg(cpf ? QStringLiteral("P003") : QStringLiteral("P005")));
    q.Vincular(QStringLiteral("DOCUMENTO"), doc);
    q.Executar();
    // No row means the document is free. Otherwise the first match supplies the message, read by
    // position: 0 is the code and 1 the name, so the order of the selected columns matters.
    if (!q.Proximo())
        return QString();
    foco = TFoco::Documento;
    return QStringLiteral("Número de ") + (cpf ? QStringLiteral("CPF") : QStringLiteral("CNPJ"))
           + QStringLiteral(" já Cadastrado Para \"") + TextoDoCampo(q.Valor(1)).trimmed()
           + QStringLiteral("\", com o Código \"") + cadp_Codigo(q.Valor(0)) + QStringLiteral("\"");
}
