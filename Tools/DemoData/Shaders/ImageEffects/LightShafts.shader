// Light shafts. 2 masks the far depth (the sky) within "_ShaftCentre".w of the centre
// "_ShaftCentre".xy, 3 the pixels where the frame shows the skybox render "_SkyboxTex" (its
// colour mixed with the frame's by "_SkyWeight"); 1 smears its input towards the centre over six
// taps "_ShaftStep".x apart; 0 screens the smeared mask "_OverlayTex" tinted by "_ShaftTint"
// over the frame, 4 adds it.
Shader "Hidden/ImageEffects/LightShafts" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
	}
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _OverlayTex;
uniform highp vec4 _ShaftTint;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  lowp vec4 c = texture2D (_MainTex, xlv_TEXCOORD0);
  lowp vec4 shafts = clamp (texture2D (_OverlayTex, xlv_TEXCOORD0) * _ShaftTint, 0.0, 1.0);
  gl_FragColor = 1.0 - (1.0 - c) * (1.0 - shafts);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _OverlayTex;
uniform highp vec4 _ShaftTint;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 c = texture (_MainTex, xlv_TEXCOORD0);
  lowp vec4 shafts = clamp (texture (_OverlayTex, xlv_TEXCOORD0) * _ShaftTint, 0.0, 1.0);
  _glesFragColor = 1.0 - (1.0 - c) * (1.0 - shafts);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _ShaftCentre;
uniform highp vec4 _ShaftStep;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec2 d = _ShaftCentre.xy - xlv_TEXCOORD0;
  highp float len = length (d);
  highp vec2 step = len > 0.0 ? d / len * min (_ShaftStep.x, len / 5.0) : vec2 (0.0);
  lowp vec4 c = vec4 (0.0);
  for (int i = 0; i < 6; ++i)
    c += texture2D (_MainTex, xlv_TEXCOORD0 + step * float (i));
  gl_FragColor = c / 6.0;
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _ShaftCentre;
uniform highp vec4 _ShaftStep;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 d = _ShaftCentre.xy - xlv_TEXCOORD0;
  highp float len = length (d);
  highp vec2 step = len > 0.0 ? d / len * min (_ShaftStep.x, len / 5.0) : vec2 (0.0);
  lowp vec4 c = vec4 (0.0);
  for (int i = 0; i < 6; ++i)
    c += texture (_MainTex, xlv_TEXCOORD0 + step * float (i));
  _glesFragColor = c / 6.0;
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _ShaftCentre;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp float d = texture2D (_CameraDepthTexture, xlv_TEXCOORD0).r;
  highp float depth01 = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
  highp float falloff = clamp (1.0 - distance (xlv_TEXCOORD0, _ShaftCentre.xy) / _ShaftCentre.w, 0.0, 1.0);
  gl_FragColor = texture2D (_MainTex, xlv_TEXCOORD0) * (depth01 > 0.99 ? falloff : 0.0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _ShaftCentre;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp float d = texture (_CameraDepthTexture, xlv_TEXCOORD0).r;
  highp float depth01 = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
  highp float falloff = clamp (1.0 - distance (xlv_TEXCOORD0, _ShaftCentre.xy) / _ShaftCentre.w, 0.0, 1.0);
  _glesFragColor = texture (_MainTex, xlv_TEXCOORD0) * (depth01 > 0.99 ? falloff : 0.0);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _ShaftCentre;
uniform sampler2D _SkyboxTex;
uniform highp float _SkyWeight;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  lowp vec4 c = texture2D (_MainTex, xlv_TEXCOORD0);
  lowp vec4 sky = texture2D (_SkyboxTex, xlv_TEXCOORD0);
  highp float visible = clamp (1.0 - length (c.rgb - sky.rgb) * 4.0, 0.0, 1.0);
  highp float falloff = clamp (1.0 - distance (xlv_TEXCOORD0, _ShaftCentre.xy) / _ShaftCentre.w, 0.0, 1.0);
  gl_FragColor = mix (sky, c, _SkyWeight) * visible * falloff;
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _ShaftCentre;
uniform sampler2D _SkyboxTex;
uniform highp float _SkyWeight;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 c = texture (_MainTex, xlv_TEXCOORD0);
  lowp vec4 sky = texture (_SkyboxTex, xlv_TEXCOORD0);
  highp float visible = clamp (1.0 - length (c.rgb - sky.rgb) * 4.0, 0.0, 1.0);
  highp float falloff = clamp (1.0 - distance (xlv_TEXCOORD0, _ShaftCentre.xy) / _ShaftCentre.w, 0.0, 1.0);
  _glesFragColor = mix (sky, c, _SkyWeight) * visible * falloff;
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _OverlayTex;
uniform highp vec4 _ShaftTint;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_FragColor = texture2D (_MainTex, xlv_TEXCOORD0) + texture2D (_OverlayTex, xlv_TEXCOORD0) * _ShaftTint;
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _OverlayTex;
uniform highp vec4 _ShaftTint;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  _glesFragColor = texture (_MainTex, xlv_TEXCOORD0) + texture (_OverlayTex, xlv_TEXCOORD0) * _ShaftTint;
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
	}
	Fallback Off
}
