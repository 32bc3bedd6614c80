// Lens flare elements: the vertex colour times the flare atlas, added to what is behind without
// writing depth or testing it.
Shader "Hidden/Internal-Flare" {
	Properties {
		_FlareTexture ("Flare", 2D) = "white" {}
	}
	SubShader {
		Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" }
		Pass {
			ZWrite Off ZTest Always Cull Off
			Fog { Mode Off }
			Blend One One
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "color" Color
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
varying mediump vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_COLOR = _glesColor;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _FlareTexture;
varying lowp vec4 xlv_COLOR;
varying mediump vec2 xlv_TEXCOORD0;
void main ()
{
  gl_FragData[0] = xlv_COLOR * texture2D (_FlareTexture, xlv_TEXCOORD0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "color" Color
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesColor;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out lowp vec4 xlv_COLOR;
out mediump vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_COLOR = _glesColor;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _FlareTexture;
in lowp vec4 xlv_COLOR;
in mediump vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  _glesFragColor = xlv_COLOR * texture (_FlareTexture, xlv_TEXCOORD0);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } SetTexture 0 [_FlareTexture] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { } SetTexture 0 [_FlareTexture] 2D "!!GLES3" }
			}
		}
	}
	Fallback Off
}
