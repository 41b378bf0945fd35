#include "frmAjuda.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmAjuda::frmAjuda(QWidget* opener) : Form(opener)
{
    setObjectName(QStringLiteral("frmAjuda"));
    setCaptionSuffix(QStringLiteral(" - Ajuda"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(this);
    text->setObjectName(QStringLiteral("lblAjuda"));
    text->setTextFormat(Qt::RichText);
    text->setText(QStringLiteral(
        "<h2>Teclas do mapa de mesas</h2>"
        "<table cellspacing='4'>"
        "<tr><td><b>001 a 080</b></td><td>digite os três algarismos da mesa para abri-la</td></tr>"
        "<tr><td><b>Enter</b></td><td>abre a mesa atual</td></tr>"
        "<tr><td><b>Setas, Tab</b></td><td>mudam a mesa atual</td></tr>"
        "<tr><td><b>Delete</b></td><td>apaga o que foi digitado</td></tr>"
        "<tr><td><b>F1</b></td><td>esta ajuda</td></tr>"
        "<tr><td><b>F2</b></td><td>cadastro de garçons</td></tr>"
        "<tr><td><b>F3</b></td><td>cadastro de grupos de produtos</td></tr>"
        "<tr><td><b>F4</b></td><td>cadastro de produtos</td></tr>"
        "<tr><td><b>F5</b></td><td>controle do caixa / vendas de produtos</td></tr>"
        "<tr><td><b>F6</b></td><td>estatísticas</td></tr>"
        "<tr><td><b>F7</b></td><td>ferramentas</td></tr>"
        "<tr><td><b>F8, Esc</b></td><td>sair do sistema</td></tr>"
        "</table>"
        "<h2>Nas outras telas</h2>"
        "<table cellspacing='4'>"
        "<tr><td><b>Enter</b></td><td>passa para o próximo campo</td></tr>"
        "<tr><td><b>F1 a F7</b></td><td>repetem os botões da tela, da esquerda para a direita</td></tr>"
        "<tr><td><b>F8, Esc</b></td><td>fecham a tela</td></tr>"
        "<tr><td><b>Tab, Shift+Tab</b></td><td>passam pelos campos, listas e botões</td></tr>"
        "<tr><td><b>S, N</b></td><td>respondem Sim ou Não às perguntas; Enter dá a resposta "
        "destacada</td></tr>"
        "<tr><td><b>F9</b></td><td>no cadastro de produtos, imprime o estoque</td></tr>"
        "<tr><td><b>Setas ← →</b></td><td>na transferência para uma mesa aberta, escolhem o garçom</td></tr>"
        "<tr><td><b>Digitar adiante</b></td><td>as teclas digitadas antes de uma tela ou pergunta aparecer "
        "esperam por ela, na ordem</td></tr>"
        "</table>"
        "<h2>No caixa</h2>"
        "<table cellspacing='4'>"
        "<tr><td><b>F9</b></td><td>registro de auditoria: quem estornou, excluiu, deu desconto ou mudou o "
        "quê, e quando (só o Administrador)</td></tr>"
        "</table>"
        "<h2>Na mesa</h2>"
        "<table cellspacing='4'>"
        "<tr><td><b>Código do garçom</b></td><td>abre a mesa (00 = CASA)</td></tr>"
        "<tr><td><b>Código do produto</b></td><td>o primeiro algarismo mostra o grupo; depois a quantidade "
        "(negativa devolve itens)</td></tr>"
        "<tr><td><b>Duplo clique</b></td><td>numa linha do pedido retira o item</td></tr>"
        "<tr><td><b>F5</b></td><td>Enviar Pedido: manda à cozinha e ao bar o que foi pedido desde o último "
        "envio (sair da mesa também envia)</td></tr>"
        "<tr><td><b>F6</b></td><td>Reimprimir: imprime de novo o último pedido enviado a cada "
        "estação</td></tr>"
        "</table>"
        "<h2>No pagamento, ao encerrar a mesa</h2>"
        "<table cellspacing='4'>"
        "<tr><td><b>Enter</b></td><td>confirma o valor da caixa; logo de início, recebe todo o total em "
        "dinheiro; com troco, mais um Enter encerra a mesa</td></tr>"
        "<tr><td><b>F1 a F5</b></td><td>escolhem a forma: Dinheiro, Cartão de Débito, Cartão de Crédito, "
        "Pix, "
        "Outros</td></tr>"
        "<tr><td><b>F6</b></td><td>divide o que falta em partes iguais (a última leva os centavos que "
        "sobram)</td></tr>"
        "<tr><td><b>F7</b></td><td>põe na caixa o que falta pagar</td></tr>"
        "<tr><td><b>Delete</b></td><td>desfaz o último pagamento</td></tr>"
        "<tr><td><b>Esc</b></td><td>volta à mesa sem encerrar nem gravar nada</td></tr>"
        "</table>"));
    layout->addWidget(text);
    auto* ok = new QPushButton(QStringLiteral("Fechar"), this);
    ok->setObjectName(QStringLiteral("cmdFechar"));
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(ok, 0, Qt::AlignRight);
    setFixedSize(sizeHint());
}
