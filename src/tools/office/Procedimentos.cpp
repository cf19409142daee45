#include "Procedimentos.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <QTextDocument>

namespace {

const QString proc_SQL_GRUPOS = QStringLiteral(
    "select CODIGO_GRUPO, DESCRICAO from UVE_GRUPO_PROCEDIMENTO order by CODIGO_GRUPO");

// The filter of the list: only active procedures unless all are asked for.
const QString proc_SQL_PROCEDIMENTOS = QStringLiteral(
    "select CODIGO_GRUPO, CODIGO_PROCEDIMENTO, TITULO, RESPONSAVEL, ATIVO, ATUALIZACAO, PROCEDIMENTO "
    "from UVE_PROCEDIMENTOS "
    "where (CODIGO_GRUPO = :CODIGO_GRUPO) %1 "
    "order by CODIGO_PROCEDIMENTO");
const QString proc_FILTRO_ATIVOS = QStringLiteral(" and ATIVO = 'S'");

const QString proc_MENSAGEM_DUPLICADO = QStringLiteral("Código do Registro já Cadastrado!.");
const QString proc_TITULO_EXCLUIR = QStringLiteral("Excluir Grupo / Procedimento");
const QString proc_PERGUNTA_EXCLUIR = QStringLiteral("Deseja realmente excluir o registro selecionado?");

// Widest printed line of a document, in millimetres (the portrait page's
// printable width).
constexpr double proc_LARGURA_TEXTO_MM = 188;

// The width of a text in the document's printed font, in millimetres.
double proc_LarguraMm(const QString &texto)
{
    static QImage medida = [] {
        QImage imagem(1, 1, QImage::Format_RGB32);
        imagem.setDotsPerMeterX(11811);   // 300 dots per inch
        imagem.setDotsPerMeterY(11811);
        return imagem;
    }();
    const QFontMetricsF metricas(FonteRelatorio(9), &medida);
    return metricas.horizontalAdvance(texto) * 1000.0 / medida.dotsPerMeterX();
}

// How many characters from the start of the text fit on one printed line:
// up to the last blank that fits, or as many characters as fit.
int proc_CorteDaLinha(const QString &texto)
{
    int cabem = texto.size();
    while (cabem > 1 && proc_LarguraMm(texto.left(cabem)) > proc_LARGURA_TEXTO_MM)
        cabem = cabem * 9 / 10;
    while (cabem < texto.size() && proc_LarguraMm(texto.left(cabem + 1)) <= proc_LARGURA_TEXTO_MM)
        ++cabem;
    if (cabem >= texto.size())
        return cabem;
    const int branco = texto.lastIndexOf(u' ', cabem);
    return branco > 0 ? branco : cabem;
}

// Runs a statement that changes rows; a duplicate key is the clerk's
// "already registered".
void proc_ExecutarGravacao(TConsulta &consulta)
{
    try {
        consulta.Executar();
    } catch (const EBancoDados &erro) {
        if (erro.Tipo() == EBancoDados::TTipo::Duplicado)
            throw EKoltErro(proc_MENSAGEM_DUPLICADO);
        throw;
    }
}

// The code typed by the clerk; an empty one is null, which the key
// refuses. The statements cast the parameter: the Firebird driver writes 0
// for a null bound straight to a column that cannot be null.
void proc_VincularCodigo(TConsulta &consulta, int codigo, bool semCodigo)
{
    consulta.Vincular(QStringLiteral("CODIGO"), semCodigo ? QVariant(QMetaType(QMetaType::Int)) : QVariant(codigo));
}

// A changed row that is gone (deleted meanwhile) is an error, not silence.
void proc_ExigirLinha(const TConsulta &consulta)
{
    if (consulta.LinhasAfetadas() != 1)
        throw EKoltErro(QStringLiteral("O registro não foi encontrado. Atualize a lista e tente novamente."));
}

} // namespace

TBotoesProcedimentos BotoesProcedimentos(TAbaProcedimentos aba, bool navegando, bool gerencia, bool edicao,
                                         bool tabelaVazia)
{
    const bool visualizacao = aba == TAbaProcedimentos::Visualizacao;
    const bool grupos = aba == TAbaProcedimentos::Grupos;
    TBotoesProcedimentos b;
    b.Novo = navegando && gerencia && !visualizacao;
    b.Editar = b.Novo && !tabelaVazia;
    b.Excluir = b.Editar;
    b.Documento = navegando && !tabelaVazia && (gerencia || edicao) && !grupos;
    b.Imprimir = navegando && !tabelaVazia && !grupos;
    b.ImprimirVisivel = navegando;
    b.Salvar = !navegando;
    b.ExibirTodosVisivel = aba == TAbaProcedimentos::Procedimentos;
    b.ExibirTodos = navegando;
    return b;
}

void TCadastroProcedimentos::CarregarGrupos(TConjuntoDados &dados)
{
    dados.Fechar();
    dados.RemoverCampos();
    dados.AdicionarCampo(NovoCampo(QStringLiteral("CODIGO_GRUPO"), QMetaType::Int, QStringLiteral("Código"), true, 0, 8));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Descrição"),
                                    true, 30, 40));
    dados.DefinirCamposChave(QStringLiteral("CODIGO_GRUPO"));
    dados.CriarDados();

    TConsulta consulta(AliasPadrao);
    consulta.Preparar(proc_SQL_GRUPOS);
    consulta.Executar();
    dados.DesabilitarControles();
    while (consulta.Proximo()) {
        dados.Adicionar();
        dados.DefinirValor(QStringLiteral("CODIGO_GRUPO"), consulta.Valor(0));
        dados.DefinirValor(QStringLiteral("DESCRICAO"), consulta.Valor(1));
        dados.Gravar();
    }
    dados.Primeiro();
    dados.HabilitarControles();
}

void TCadastroProcedimentos::CarregarProcedimentos(TConjuntoDados &dados, int grupo, bool todos)
{
    dados.Fechar();
    dados.RemoverCampos();
    dados.AdicionarCampo(NovoCampo(QStringLiteral("CODIGO_GRUPO"), QMetaType::Int, QStringLiteral("Grupo"), false));
    dados.AdicionarCampo(
        NovoCampo(QStringLiteral("CODIGO_PROCEDIMENTO"), QMetaType::Int, QStringLiteral("Código"), true, 0, 8));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("TITULO"), QMetaType::QString, QStringLiteral("Título"), true, 40, 36));
    dados.AdicionarCampo(
        NovoCampo(QStringLiteral("RESPONSAVEL"), QMetaType::QString, QStringLiteral("Responsável"), true, 200, 30));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ATIVO"), QMetaType::QString, QStringLiteral("Ativo"), false, 1));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ATIVO_MARCADO"), QMetaType::Bool, QStringLiteral("Ativo"), true, 0, 6));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ATUALIZACAO"), QMetaType::QDateTime,
                                    QStringLiteral("Última Atualização"), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("HORA"), QMetaType::QString, QStringLiteral("Hora"), false));
    dados.AdicionarCampo(
        NovoCampo(QStringLiteral("PROCEDIMENTO"), QMetaType::QString, QStringLiteral("Procedimento"), false));
    dados.DefinirCamposChave(QStringLiteral("CODIGO_GRUPO;CODIGO_PROCEDIMENTO"));
    dados.CriarDados();

    TConsulta consulta(AliasPadrao);
    consulta.Preparar(proc_SQL_PROCEDIMENTOS.arg(todos ? QString() : proc_FILTRO_ATIVOS));
    consulta.Vincular(QStringLiteral("CODIGO_GRUPO"), grupo);
    consulta.Executar();
    dados.DesabilitarControles();
    while (consulta.Proximo()) {
        const QString ativo = consulta.Valor(QStringLiteral("ATIVO")).toString();
        const QDateTime atualizacao = consulta.Valor(QStringLiteral("ATUALIZACAO")).toDateTime();
        dados.Adicionar();
        dados.DefinirValor(QStringLiteral("CODIGO_GRUPO"), consulta.Valor(QStringLiteral("CODIGO_GRUPO")));
        dados.DefinirValor(QStringLiteral("CODIGO_PROCEDIMENTO"),
                           consulta.Valor(QStringLiteral("CODIGO_PROCEDIMENTO")));
        dados.DefinirValor(QStringLiteral("TITULO"), consulta.Valor(QStringLiteral("TITULO")));
        dados.DefinirValor(QStringLiteral("RESPONSAVEL"), consulta.Valor(QStringLiteral("RESPONSAVEL")));
        dados.DefinirValor(QStringLiteral("ATIVO"), ativo);
        dados.DefinirValor(QStringLiteral("ATIVO_MARCADO"), ativo == QLatin1String("S"));
        if (atualizacao.isValid()) {
            dados.DefinirValor(QStringLiteral("ATUALIZACAO"), atualizacao);
            dados.DefinirValor(QStringLiteral("HORA"), atualizacao.time().toString(QStringLiteral("hh:mm:ss")));
        }
        dados.DefinirValor(QStringLiteral("PROCEDIMENTO"), TextoDoCampo(consulta.Valor(QStringLiteral("PROCEDIMENTO"))));
        dados.Gravar();
    }
    dados.Primeiro();
    dados.HabilitarControles();
}

TProcedimento TCadastroProcedimentos::ProcedimentoAtual(const TConjuntoDados &dados)
{
    TProcedimento p;
    p.Grupo = dados.Valor(QStringLiteral("CODIGO_GRUPO")).toInt();
    p.Codigo = dados.Valor(QStringLiteral("CODIGO_PROCEDIMENTO")).toInt();
    p.Titulo = dados.Valor(QStringLiteral("TITULO")).toString();
    p.Responsavel = dados.Valor(QStringLiteral("RESPONSAVEL")).toString();
    p.Ativo = dados.Valor(QStringLiteral("ATIVO")).toString() == QLatin1String("S");
    p.Atualizacao = dados.Valor(QStringLiteral("ATUALIZACAO")).toDateTime();
    p.Documento = dados.Valor(QStringLiteral("PROCEDIMENTO")).toString();
    return p;
}

void TCadastroProcedimentos::GravarGrupo(const TGrupoProcedimento &grupo, std::optional<int> codigoAntigo)
{
    TConsulta consulta(AliasPadrao);
    if (codigoAntigo) {
        consulta.Preparar(QStringLiteral("update UVE_GRUPO_PROCEDIMENTO set CODIGO_GRUPO = cast(:CODIGO as integer), "
                                         "DESCRICAO = :DESCRICAO where CODIGO_GRUPO = :ANTIGO"));
        consulta.Vincular(QStringLiteral("ANTIGO"), *codigoAntigo);
    } else {
        consulta.Preparar(QStringLiteral("insert into UVE_GRUPO_PROCEDIMENTO (CODIGO_GRUPO, DESCRICAO) "
                                         "values (cast(:CODIGO as integer), :DESCRICAO)"));
    }
    proc_VincularCodigo(consulta, grupo.Codigo, grupo.SemCodigo);
    consulta.Vincular(QStringLiteral("DESCRICAO"), grupo.Descricao);
    proc_ExecutarGravacao(consulta);
    proc_ExigirLinha(consulta);
}

void TCadastroProcedimentos::GravarProcedimento(const TProcedimento &procedimento, int grupo,
                                                std::optional<int> codigoAntigo)
{
    TConsulta consulta(AliasPadrao);
    if (codigoAntigo) {
        consulta.Preparar(QStringLiteral(
            "update UVE_PROCEDIMENTOS set CODIGO_PROCEDIMENTO = cast(:CODIGO as integer), TITULO = :TITULO, "
            "RESPONSAVEL = :RESPONSAVEL, ATIVO = :ATIVO, ATUALIZACAO = CURRENT_TIMESTAMP "
            "where CODIGO_GRUPO = :GRUPO and CODIGO_PROCEDIMENTO = :ANTIGO"));
        consulta.Vincular(QStringLiteral("ANTIGO"), *codigoAntigo);
    } else {
        consulta.Preparar(QStringLiteral(
            "insert into UVE_PROCEDIMENTOS (CODIGO_GRUPO, CODIGO_PROCEDIMENTO, TITULO, RESPONSAVEL, ATIVO, "
            "ATUALIZACAO) values (:GRUPO, cast(:CODIGO as integer), :TITULO, :RESPONSAVEL, :ATIVO, "
            "CURRENT_TIMESTAMP)"));
    }
    consulta.Vincular(QStringLiteral("GRUPO"), grupo);
    proc_VincularCodigo(consulta, procedimento.Codigo, procedimento.SemCodigo);
    consulta.Vincular(QStringLiteral("TITULO"), procedimento.Titulo);
    consulta.Vincular(QStringLiteral("RESPONSAVEL"), procedimento.Responsavel);
    consulta.Vincular(QStringLiteral("ATIVO"), procedimento.Ativo ? QStringLiteral("S") : QStringLiteral("N"));
    proc_ExecutarGravacao(consulta);
    proc_ExigirLinha(consulta);
}

QString TCadastroProcedimentos::Documento(int grupo, int codigo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select PROCEDIMENTO from UVE_PROCEDIMENTOS "
                                     "where CODIGO_GRUPO = :GRUPO and CODIGO_PROCEDIMENTO = :CODIGO"));
    consulta.Vincular(QStringLiteral("GRUPO"), grupo);
    consulta.Vincular(QStringLiteral("CODIGO"), codigo);
    consulta.Executar();
    return consulta.Proximo() ? TextoDoCampo(consulta.Valor(0)) : QString();
}

void TCadastroProcedimentos::GravarDocumento(int grupo, int codigo, const std::optional<QString> &documento)
{
    TConsulta consulta(AliasPadrao);
    if (documento) {
        consulta.Preparar(QStringLiteral(
            "update UVE_PROCEDIMENTOS set PROCEDIMENTO = :DOCUMENTO, ATUALIZACAO = CURRENT_TIMESTAMP "
            "where CODIGO_GRUPO = :GRUPO and CODIGO_PROCEDIMENTO = :CODIGO"));
        consulta.Vincular(QStringLiteral("DOCUMENTO"), *documento);
    } else {
        consulta.Preparar(QStringLiteral("update UVE_PROCEDIMENTOS set ATUALIZACAO = CURRENT_TIMESTAMP "
                                         "where CODIGO_GRUPO = :GRUPO and CODIGO_PROCEDIMENTO = :CODIGO"));
    }
    consulta.Vincular(QStringLiteral("GRUPO"), grupo);
    consulta.Vincular(QStringLiteral("CODIGO"), codigo);
    consulta.Executar();
    proc_ExigirLinha(consulta);
}

bool TCadastroProcedimentos::ExcluirGrupo(int codigo)
{
    if (!Dialogos().Pergunta(proc_TITULO_EXCLUIR, proc_PERGUNTA_EXCLUIR))
        return false;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("delete from UVE_GRUPO_PROCEDIMENTO where CODIGO_GRUPO = :CODIGO"));
    consulta.Vincular(QStringLiteral("CODIGO"), codigo);
    consulta.Executar();
    return true;
}

bool TCadastroProcedimentos::ExcluirProcedimento(int grupo, int codigo)
{
    if (!Dialogos().Pergunta(proc_TITULO_EXCLUIR, proc_PERGUNTA_EXCLUIR))
        return false;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("delete from UVE_PROCEDIMENTOS "
                                     "where CODIGO_GRUPO = :GRUPO and CODIGO_PROCEDIMENTO = :CODIGO"));
    consulta.Vincular(QStringLiteral("GRUPO"), grupo);
    consulta.Vincular(QStringLiteral("CODIGO"), codigo);
    consulta.Executar();
    return true;
}

// ---------------------------------------------------------------- report

TQReport1_Procedim::TQReport1_Procedim(int grupo, bool todos)
{
    NomeRelatorio.Caption = QStringLiteral("UVE - 011");
    // The summary would count printed lines, not procedures.
    lblqreg.Enabled = false;
    QRSysData1.Enabled = false;

    QString grupoTexto;
    TConsulta consultaGrupo(AliasPadrao);
    consultaGrupo.Preparar(QStringLiteral("select DESCRICAO from UVE_GRUPO_PROCEDIMENTO where CODIGO_GRUPO = :G"));
    consultaGrupo.Vincular(QStringLiteral("G"), grupo);
    consultaGrupo.Executar();
    if (consultaGrupo.Proximo())
        grupoTexto = QStringLiteral("%1 - %2").arg(grupo).arg(consultaGrupo.Valor(0).toString());

    TConsulta consulta(AliasPadrao);
    consulta.Preparar(proc_SQL_PROCEDIMENTOS.arg(todos ? QString() : proc_FILTRO_ATIVOS));
    consulta.Vincular(QStringLiteral("CODIGO_GRUPO"), grupo);
    consulta.Executar();
    while (consulta.Proximo()) {
        const QDateTime atualizacao = consulta.Valor(QStringLiteral("ATUALIZACAO")).toDateTime();
        FLinhas.append({TTipoLinha::Grupo, QStringLiteral("Grupo: ") + grupoTexto});
        FLinhas.append({TTipoLinha::Procedimento,
                        QStringLiteral("Procedimento: %1 - %2")
                            .arg(consulta.Valor(QStringLiteral("CODIGO_PROCEDIMENTO")).toInt())
                            .arg(consulta.Valor(QStringLiteral("TITULO")).toString())});
        FLinhas.append({TTipoLinha::Atualizacao,
                        QStringLiteral("Atualização: %1 - %2")
                            .arg(atualizacao.date().toString(QStringLiteral("dd/MM/yyyy")),
                                 atualizacao.time().toString(QStringLiteral("hh:mm:ss")))});
        FLinhas.append({TTipoLinha::Titulo, QStringLiteral("Descrição do Procedimento")});
        AcrescentarDocumento(TextoDoCampo(consulta.Valor(QStringLiteral("PROCEDIMENTO"))));
        FLinhas.append({TTipoLinha::Espaco, QString()});
    }
}

// The document as plain lines no wider than the page, broken at blanks: a
// document kept as rich text prints its text.
void TQReport1_Procedim::AcrescentarDocumento(const QString &documento)
{
    QString texto = documento;
    if (Qt::mightBeRichText(texto)) {
        QTextDocument rico;
        rico.setHtml(texto);
        texto = rico.toPlainText();
    }
    const QStringList linhas = texto.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString &linha : linhas) {
        QString resto = linha;
        while (proc_LarguraMm(resto) > proc_LARGURA_TEXTO_MM) {
            const int corte = proc_CorteDaLinha(resto);
            FLinhas.append({TTipoLinha::Texto, resto.left(corte)});
            resto = resto.mid(corte).trimmed();
        }
        FLinhas.append({TTipoLinha::Texto, resto});
    }
}

double TQReport1_Procedim::AlturaDetalhe() const
{
    switch (FLinhas.at(FAtual).Tipo) {
    case TTipoLinha::Titulo:
        return 7;
    case TTipoLinha::Texto:
        return 4.5;
    case TTipoLinha::Espaco:
        return 4;
    default:
        return 5.5;
    }
}

void TQReport1_Procedim::DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area)
{
    const TLinha &linha = FLinhas.at(FAtual);
    switch (linha.Tipo) {
    case TTipoLinha::Grupo:
    case TTipoLinha::Procedimento:
    case TTipoLinha::Atualizacao:
        pagina.Texto(area, linha.Texto, FonteRelatorio(9, true));
        break;
    case TTipoLinha::Titulo:
        pagina.Texto(area, linha.Texto, FonteRelatorio(10, true));
        pagina.Linha(area.bottom() - 0.5, area.left(), area.right(), 0.2);
        break;
    case TTipoLinha::Texto:
        pagina.Texto(area, linha.Texto, FonteRelatorio(9));
        break;
    case TTipoLinha::Espaco:
        break;
    }
}
